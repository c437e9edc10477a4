// Cost of a frame of the monitor's canvases at 1920 x 1080 with the program's own views: the
// background, ten merged regions and a 2880-step scan drawn as range and intensity traces. One
// canvas with a new scan per frame in each drawing mode and zoom, a pan step, and three canvases
// each with a new scan per frame; and of turning one received scan into its trace objects.
#include <cmath>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "Page/Main/ContentView/MeasurementCanvas/MeasurementPaintState.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MeasurementCanvas/DrawablePath.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MergedRegionView.h"
#include "Painter/Compound/CanvasViewPort.h"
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
    explicit Rig(int count = 3) {
        application();
        info = information();
        layer = tenRegions();
        auto provider = std::make_shared<MeasurementCanvasProvider>(CanvasColors{}, MeasurementWaveColors{},
                                                                    OutputColors{}, RegionEditColors{});
        controller = std::make_unique<MultiMeasurementCanvasController>(
            provider, std::make_shared<canvas::CanvasStateNotifier>(0), [] { return std::make_unique<IdleTimer>(); });
        controller->sensorInformationClient().bindSensorInformation([this] { return info; });
        controller->environment().originalLayer = [this](int, int) { return std::optional<qor::LayerRecord>(layer); };
        controller->growTo(count);
        controller->visibleSubPlot(count > 1);
        for (int i = 0; i < count; ++i) {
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

const DrawMode kModes[] = {DrawMode::polygon, DrawMode::line, DrawMode::dot};

void useDrawMode(DrawMode mode) {
    MeasurementPaintState::instance() = MeasurementPaintState();
    MeasurementPaintState::instance().rangeDrawMode = mode;
    MeasurementPaintState::instance().intensityDrawMode = mode;
}

// Adds up the area of the paint events of the widget it watches, in pixels.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* widget) { widget->installEventFilter(this); }
    double pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) pixels += double(r.width()) * r.height();
        }
        return false;
    }
};

// One canvas as the monitor of a single-layer sensor draws it, a new scan every frame: the scan
// handed to the canvas, its objects made and the canvas painted. Arguments: drawing mode of both
// traces (0 filled fan, 1 outline, 2 dots) and zoom of the view (1, 8, 100); third argument: the
// frame as the window shows it (0: the parts of the canvas marked for repaint painted into the
// window's backing store when its update request is handled), or the whole canvas rendered onto
// an image (1). A few frames go first: the first paints at a view paint the layers under the
// scans and keep them, as a view at rest on a live scan does.
void BM_CanvasFrame(benchmark::State& st) {
    useDrawMode(kModes[st.range(0)]);
    Rig rig(1);
    const double zoom = static_cast<double>(st.range(1));
    const bool whole = st.range(2) != 0;
    rig.controller->canvases()[0]->canvasState()->viewPortTransformation().set(
        QTransform(zoom, 0, 0, zoom, -(zoom - 1) * 950, -(zoom - 1) * 400));
    rig.controller->repaintAll(true);
    rig.flush();
    QApplication::processEvents();
    const std::vector<int> ranges[] = {scan(0, 9000), scan(1, 9100)};
    const std::vector<int> intensities[] = {scan(3, 5000), scan(4, 5100)};
    int frame = 0;
    const auto paintFrame = [&] {
        ++frame;
        rig.controller->setMeasurementSource(0, ranges[frame % 2], intensities[frame % 2]);
        rig.controller->repaintMeasurement();
        rig.flush();
        if (whole) {
            QPainter painter(&rig.image);
            rig.widgets.front()->render(&painter);
        } else {
            QApplication::processEvents();
        }
    };
    for (int i = 0; i < 3; ++i) paintFrame();
    QWidget* area = rig.widgets.front()->viewPort();
    PaintedArea painted(area);
    for (auto _ : st) {
        paintFrame();
        benchmark::DoNotOptimize(rig.image.constBits());
    }
    // The share of the canvas's drawing area a frame repaints.
    st.counters["repainted"] =
        painted.pixels / (static_cast<double>(st.iterations()) * area->width() * area->height());
}
BENCHMARK(BM_CanvasFrame)->ArgsProduct({{0, 1, 2}, {1, 8, 100}, {0, 1}})->Unit(benchmark::kMillisecond);

// A pan step of one zoomed canvas (filled fans, no new scan): the view moved, the layers that
// follow the view made again and the canvas painted.
void BM_CanvasPanStep(benchmark::State& st) {
    useDrawMode(DrawMode::polygon);
    Rig rig(1);
    auto& view = rig.controller->canvases()[0]->canvasState()->viewPortTransformation();
    view.set(QTransform(4, 0, 0, 4, -2000, -1000));
    rig.controller->setMeasurementSource(0, scan(0, 9000), scan(3, 5000));
    rig.controller->repaintAll(true);
    rig.flush();
    int i = 0;
    for (auto _ : st) {
        ++i;
        view.set(QTransform(4, 0, 0, 4, -2000 - (i % 200), -1000 - (i % 100)));
        rig.flush();
        QPainter painter(&rig.image);
        rig.widgets.front()->render(&painter);
        benchmark::DoNotOptimize(rig.image.constBits());
    }
}
BENCHMARK(BM_CanvasPanStep)->Unit(benchmark::kMillisecond);

// Arguments: draw mode of both traces (0 filled fan, 1 outline, 2 dots; 3: fan with the regions
// hidden, 4: regions and traces hidden), and whether a new scan arrives every frame (0) or not (1).
void BM_ThreeCanvasFrame(benchmark::State& st) {
    useDrawMode(kModes[st.range(0) % 3]);
    Rig rig;
    if (st.range(0) >= 3) rig.controller->visibleCanvasLayer(CanvasLayerType::area, false);
    if (st.range(0) >= 4) rig.controller->visibleCanvasLayer(CanvasLayerType::measurement, false);
    rig.controller->repaintAll(true);
    rig.flush();
    const std::vector<int> ranges[] = {scan(0, 9000), scan(1, 11500), scan(2, 14000)};
    const std::vector<int> intensities[] = {scan(3, 5000), scan(4, 5000), scan(5, 5000)};
    int frame = 0;
    for (auto _ : st) {
        ++frame;
        if (st.range(1) == 0)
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
BENCHMARK(BM_ThreeCanvasFrame)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_TraceFromScan(benchmark::State& st) {
    Rig rig;
    const auto ranges = scan(0, 9000);
    const auto intensities = scan(1, 5000);
    auto& generator = *rig.controller->measurementPaintControllerOf(0)->generator();
    for (auto _ : st) generator.setDataSource(ranges, intensities);
}
BENCHMARK(BM_TraceFromScan)->Unit(benchmark::kMicrosecond);

}  // namespace app_multi_canvas_bench

namespace app_multi_canvas_bench {

// One 2880-point trace on a 1920 x 1080 image: outline with miter (0) or bevel joins (1);
// translucent fan fill of every point (2), thinned to one pixel between points (3), antialiased (4), thinned under a clip rectangle as the canvas layers paint (5).
void BM_TraceOutlineOnly(benchmark::State& st) {
    application();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const auto r = scan(0, 9000);
    QPolygonF poly;
    for (int s = 0; s < 2880; ++s) {
        const double a = 2 * 3.141592653589793 * (s - 1080) / 2880 + 3.141592653589793 / 2;
        poly << QPointF(960 + r[s] * std::cos(a) * 0.036, 540 - r[s] * std::sin(a) * 0.036);
    }
    QPen pen(QColor(0x1B, 0x5E, 0x20), 1, Qt::SolidLine, Qt::FlatCap, st.range(0) == 0 ? Qt::MiterJoin : Qt::BevelJoin);
    pen.setCosmetic(true);
    QPolygonF fan = poly;
    fan.prepend(QPointF(960, 540));
    fan.append(QPointF(960, 540));
    QColor fill(0x69, 0xF0, 0xAE, 120);
    for (auto _ : st) {
        QPainter painter(&image);
        if (st.range(0) >= 2) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            if (st.range(0) == 5) painter.setClipRect(QRectF(0, 0, 1920, 1080), Qt::IntersectClip);
            if (st.range(0) == 3 || st.range(0) == 5) {
                QPolygonF reduced;
                for (const QPointF& p : fan) {
                    if (reduced.isEmpty() || std::abs(p.x() - reduced.back().x()) + std::abs(p.y() - reduced.back().y()) >= 1) reduced << p;
                }
                painter.drawPolygon(reduced, Qt::WindingFill);
            } else if (st.range(0) == 4) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.drawPolygon(fan, Qt::WindingFill);
            } else {
                painter.drawPolygon(fan, Qt::WindingFill);
            }
            continue;
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(pen);
        painter.drawPolyline(poly);
    }
}
BENCHMARK(BM_TraceOutlineOnly)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace app_multi_canvas_bench

namespace app_multi_canvas_bench {

// The ten merged regions of one canvas, with the canvas's own scene matrix, painted on a
// 1920 x 1080 image (0: outlines unchanged between frames), their outlines transformed again (1),
// and both, as when the regions change every frame (2); one region's outline dragged and the
// regions painted every frame (3).
void BM_TenRegions(benchmark::State& st) {
    Rig rig;
    auto* area = rig.controller->areaPaintControllerOf(0);
    auto view = std::dynamic_pointer_cast<MergedRegionView>(area->items().front());
    const canvas::CanvasContext context = area->drawingContext();
    const QSizeF size = context ? QSizeF(context->size()) : QSizeF(1920, 1080);
    const QTransform scene = area->currentGenerator()->generateTransformMatrix(context, size);
    for (const auto& m : view->groupService()->members()) m->model()->dirty = true;
    view->transform(nullptr, scene);
    // Argument 3: a drag of the fifth region, its field moved back and forth by a millimetre a
    // frame as the editor gives it: the ranges it writes and the outline drawn from them.
    const auto& members = view->groupService()->members();
    const auto& dragged = members[std::min<std::size_t>(4, members.size() - 1)]->model();
    const QPainterPath rest = dragged->rawPath();
    const std::shared_ptr<const RegionModel::StepSource> restSource = dragged->stepSource();
    std::shared_ptr<const RegionModel::StepSource> movedSource = restSource;
    QPainterPath moved = rest.translated(1, 0);
    if (restSource) {
        RegionModel::StepSource source = *restSource;
        for (auto& range : source.ranges) {
            if (range.second > 0) range.second += 1;
        }
        movedSource = std::make_shared<const RegionModel::StepSource>(source);
        moved = DrawablePath::stepField(source.geometry, source.ranges);
    }
    int frame = 0;
    for (auto _ : st) {
        if (st.range(0) == 3) {
            const bool away = ++frame % 2 != 0;
            dragged->setRawPath(away ? moved : rest, away ? movedSource : restSource);
            view->transform(nullptr, scene);
        } else if (st.range(0) >= 1) {
            for (const auto& m : view->groupService()->members()) m->model()->dirty = true;
            view->transform(nullptr, scene);
        }
        if (st.range(0) != 1) {
            QPainter painter(&rig.image);
            view->paint(nullptr, painter, QSizeF(1920, 1080));
        }
    }
    st.counters["path_elements"] = view->fillPaths().empty() ? 0 : view->fillPaths().front().elementCount();
}
BENCHMARK(BM_TenRegions)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace app_multi_canvas_bench

#include <QElapsedTimer>

#include "Page/Main/ContentView/DataTable/DataTableWidget.h"
#include "Page/Main/ContentView/DataTable/HeaderInfo.h"

namespace app_multi_canvas_bench {

// One received 2880-step scan into the open data table of the monitor: the rows made from the
// scan and the table on screen brought up to date (the events it posts handled).
void BM_DataTableScan(benchmark::State& st) {
    application();
    MultiMeasurementCanvasController controller(
        std::make_shared<MeasurementCanvasProvider>(CanvasColors{}, MeasurementWaveColors{}, OutputColors{},
                                                    RegionEditColors{}),
        std::make_shared<canvas::CanvasStateNotifier>(0), [] { return std::make_unique<IdleTimer>(); });
    controller.setDataTableVisible(true);
    HeaderInfo header;
    header.titles << QStringLiteral("Step") << QStringLiteral("Distance[mm]") << QStringLiteral("Intensity");
    DataTableWidget table(controller.dataTableController(), header);
    table.resize(360, 900);
    table.show();
    std::vector<int> ranges(2880), intensities(2880);
    int scan = 0;
    const auto next = [&] {
        for (int i = 0; i < 2880; ++i) {
            ranges[static_cast<std::size_t>(i)] = 1000 + (i * 37 + scan * 11) % 29000;
            intensities[static_cast<std::size_t>(i)] = 100 + (i * 13 + scan) % 3000;
        }
        ++scan;
    };
    next();
    QElapsedTimer opening;
    opening.start();
    controller.updateDataTable(intensities, 30000, ranges);
    QApplication::processEvents();
    // The first scan makes the rows: the cost of opening the table once.
    st.counters["firstScanMs"] = static_cast<double>(opening.nsecsElapsed()) / 1e6;
    for (auto _ : st) {
        st.PauseTiming();
        next();
        st.ResumeTiming();
        controller.updateDataTable(intensities, 30000, ranges);
        QApplication::processEvents();
    }
    controller.dispose();
}
BENCHMARK(BM_DataTableScan)->Unit(benchmark::kMillisecond);

}  // namespace app_multi_canvas_bench
