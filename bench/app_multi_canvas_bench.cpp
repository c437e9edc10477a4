// Cost of a full frame of three canvases at 1920 x 1080, each with a 2880-step range and
// intensity trace and ten regions, a new scan on every canvas per frame; and of turning one
// received scan into its trace objects.
#include <cmath>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "Page/Main/ContentView/MeasurementCanvas/MeasurementPaintState.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"

namespace app_multi_canvas_bench {

using namespace app;

QApplication& application() {
    static int argc = 1;
    static char name[] = "app_multi_canvas_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class IdleTimer : public canvas::IBatchTimer {
public:
    void start(int, std::function<void()>) override {}
    void stop() override {}
    bool isActive() const override { return false; }
};

std::shared_ptr<const qor::VntInformation> information() {
    std::vector<qor::InformationRecord> records;
    const std::pair<const char*, const char*> values[] = {{"num_steps", "2880"},       {"front_step", "1080"},
                                                          {"max_range", "30000"},      {"area_max_range", "20000"},
                                                          {"field_of_view", "270"},    {"area_first_step", "0"},
                                                          {"area_last_step", "2160"}, {"max_outputs", "3"},
                                                          {"min_range", "50"}};
    for (const auto& [k, v] : values) records.push_back({k, qor::ParameterType::unsignedDecimal, v});
    return std::make_shared<const qor::VntInformation>(records);
}

qor::LayerRecord tenRegions() {
    std::vector<qor::RegionPtr> regions;
    for (int r = 0; r < 10; ++r) {
        const int cx = -12000 + 2600 * r;
        const int cy = 4000 + 1500 * (r % 3);
        if (r % 2 == 0) {
            regions.push_back(std::make_shared<qor::RegionRectRecord>(qor::RegionRecord(r), qor::IntPoint{cx - 1500, cy - 1500},
                                                                      qor::IntPoint{cx + 1500, cy + 1500}));
        } else {
            std::vector<qor::IntPoint> points;
            for (int k = 0; k < 12; ++k) {
                const double a = 2 * 3.141592653589793 * k / 12;
                const double rad = 1800 + 400 * std::sin(3 * a);
                points.push_back({cx + static_cast<int>(rad * std::cos(a)), cy + static_cast<int>(rad * std::sin(a))});
            }
            regions.push_back(std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(r), points));
        }
    }
    return qor::LayerRecord(0, regions);
}

std::vector<int> scan(int seed, int base) {
    std::vector<int> values(2880);
    for (int s = 0; s < 2880; ++s) {
        values[s] = base + static_cast<int>(3000 * std::sin(s / 37.0 + seed) + 30 * std::sin(s * 1.7 + seed));
    }
    return values;
}

struct Rig {
    Rig() {
        application();
        info = information();
        layer = tenRegions();
        auto provider = std::make_shared<MeasurementCanvasProvider>(CanvasColors{}, MeasurementWaveColors{},
                                                                    OutputColors{}, RegionEditColors{});
        controller = std::make_unique<MultiMeasurementCanvasController>(
            provider, std::make_shared<canvas::CanvasStateNotifier>(0), [] { return std::make_unique<IdleTimer>(); });
        controller->sensorInformationClient().bindSensorInformation([this] { return info; });
        controller->environment().originalLayer = [this](int, int) { return std::optional<qor::LayerRecord>(layer); };
        controller->growTo(3);
        controller->visibleSubPlot(true);
        for (int i = 0; i < 3; ++i) {
            auto w = std::make_unique<canvas::MeasurementCanvas>(controller->canvases()[i]);
            w->resize(1920, 1080);
            w->show();
            widgets.push_back(std::move(w));
        }
        QApplication::processEvents();
        controller->repaintAll(true);
        flush();
        image = QImage(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    }
    ~Rig() {
        widgets.clear();
        controller->dispose();
    }
    void flush() {
        for (const auto& c : controller->canvases()) c->flush();
    }
    std::shared_ptr<const qor::VntInformation> info;
    qor::LayerRecord layer;
    std::unique_ptr<MultiMeasurementCanvasController> controller;
    std::vector<std::unique_ptr<canvas::MeasurementCanvas>> widgets;
    QImage image;
};

void BM_ThreeCanvasFrame(benchmark::State& st) {
    Rig rig;
    const std::vector<int> ranges[] = {scan(0, 9000), scan(1, 11500), scan(2, 14000)};
    const std::vector<int> intensities[] = {scan(3, 5000), scan(4, 5000), scan(5, 5000)};
    int frame = 0;
    for (auto _ : st) {
        ++frame;
        for (int i = 0; i < 3; ++i) rig.controller->setMeasurementSource(i, ranges[(i + frame) % 3], intensities[i]);
        rig.controller->repaintMeasurement();
        rig.flush();
        for (const auto& w : rig.widgets) {
            QPainter painter(&rig.image);
            w->render(&painter);
        }
        benchmark::DoNotOptimize(rig.image.constBits());
    }
}
BENCHMARK(BM_ThreeCanvasFrame)->Unit(benchmark::kMillisecond);

void BM_TraceFromScan(benchmark::State& st) {
    Rig rig;
    const auto ranges = scan(0, 9000);
    const auto intensities = scan(1, 5000);
    auto& generator = *rig.controller->measurementPaintControllerOf(0)->generator();
    for (auto _ : st) generator.setDataSource(ranges, intensities);
}
BENCHMARK(BM_TraceFromScan)->Unit(benchmark::kMicrosecond);

}  // namespace app_multi_canvas_bench
