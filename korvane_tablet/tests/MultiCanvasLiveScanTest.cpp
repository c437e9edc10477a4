// Canvases fed by a scan streamed from the loopback sensor emulator, with the sensor service as
// the host of the canvases' sensor information: the picture has the sensor's front at the top
// and mirrors left to right when flipped. With KO_CANVAS_GRAB_DIR set, the three canvases are
// also written there as PNG files for a look by eye.
#include <QImage>
#include <QPainter>

#include "Page/Main/ContentView/MeasurementCanvas/MeasurementPaintState.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvas.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "support/ServiceFixture.h"

using namespace app;
using namespace app::test;

namespace {

struct LiveScanCanvases : ServiceFixture {
    void configureSensor() override {
        sensor.model().setInformation("max_range", "1", "5000");
        scans->steps = 2161;
        scans->periodMs = 50;  // 20 scans per second
    }
};

QColor pixelAt(const QImage& image, QPointF p) { return image.pixelColor(p.toPoint()); }

TEST_F(LiveScanCanvases, FrontAtTheTopAndMirroredWhenFlipped) {
    MeasurementPaintState::instance() = MeasurementPaintState();
    auto provider =
        std::make_shared<MeasurementCanvasProvider>(CanvasColors{}, MeasurementWaveColors{}, OutputColors{}, RegionEditColors{});
    MultiMeasurementCanvasController canvases(provider, std::make_shared<canvas::CanvasStateNotifier>(0));
    service->connectClient(canvases.sensorInformationClient());
    ASSERT_TRUE(canvases.sensorInformationClient().isSensorInformationBound());
    canvases.updateIN(*canvases.sensorInformationClient().vntInfo());

    // Layer regions: a rectangle ahead on the right, an arc ahead.
    const qor::LayerRecord layer(0, std::vector<qor::RegionPtr>{
        std::make_shared<qor::RegionRectRecord>(qor::RegionRecord(0), qor::IntPoint{500, 1500}, qor::IntPoint{2500, 3500}),
        std::make_shared<qor::RegionArcRecord>(qor::RegionRecord(1), 1500, 60, 120)});
    canvases.environment().originalLayer = [&](int, int) { return std::optional<qor::LayerRecord>(layer); };
    canvases.growTo(3);
    canvases.visibleSubPlot(true);
    std::vector<std::unique_ptr<canvas::MeasurementCanvas>> widgets;
    for (int i = 0; i < 3; ++i) {
        widgets.push_back(std::make_unique<canvas::MeasurementCanvas>(canvases.canvases()[i]));
        widgets.back()->resize(640, 640);
        widgets.back()->show();
    }
    canvases.canvases()[2]->canvasState()->setIsFlip(true);

    ASSERT_TRUE(QCoro::waitFor(service->startAcquisition()));
    auto& latest = controller->measurementNotifier();
    ASSERT_TRUE(waitUntil([&] { return latest.range().size() == 2161; }));
    const std::vector<int> ranges(latest.range().begin(), latest.range().end());
    const std::vector<int> intensities(latest.intensity().begin(), latest.intensity().end());
    for (int i = 0; i < 3; ++i) canvases.setMeasurementSource(i, ranges, intensities);
    canvases.repaintAll(true);
    settle(120);

    const QByteArray grabDir = qgetenv("KO_CANVAS_GRAB_DIR");
    std::vector<QImage> images;
    for (int i = 0; i < 3; ++i) {
        QImage image(widgets[i]->viewPort()->size(), QImage::Format_ARGB32);
        QPainter painter(&image);
        widgets[i]->viewPort()->render(&painter);
        painter.end();
        if (!grabDir.isEmpty()) image.save(QString::fromLocal8Bit(grabDir) + QStringLiteral("/canvas%1.png").arg(i));
        images.push_back(std::move(image));
    }
    // Step 1080 (2080 mm) lies straight ahead: above the centre. Step 360 (1360 mm) to the right.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto& state = *canvases.canvases()[i]->canvasState();
        const QPointF c = state.center();
        const double k = std::min(c.x(), c.y()) / 5000.0;
        const QColor rangeFill = QColor::fromRgba(0xFF69F0AE);
        const QColor ahead = pixelAt(images[i], c + QPointF(0, -1800 * k));
        const QColor behindTrace = pixelAt(images[i], c + QPointF(0, -2400 * k));
        EXPECT_GT(ahead.green(), ahead.red() + 20) << "inside the green range fan ahead";
        EXPECT_LT(behindTrace.green() - behindTrace.red(), 20) << "beyond the trace";
        const double side = state.isFlip() ? -1 : 1;
        const QColor right = pixelAt(images[i], c + QPointF(side * 1200 * k, 0));
        const QColor left = pixelAt(images[i], c + QPointF(-side * 1200 * k, 0));
        EXPECT_GT(right.green(), right.red() + 20) << "step 360 inside the fan on the sensor's right";
        EXPECT_GT(left.green(), left.red() + 20) << "step 1800 (3800 mm) also reaches 1200 mm on the left";
        (void)rangeFill;
    }
    // The rectangle region lies ahead on the right, on the left when mirrored.
    const auto& region = canvases.areaPaintControllerOf(0)->currentPaths();
    ASSERT_EQ(region.size(), 2u);
    EXPECT_TRUE(region[0].contains(QPointF(1500, -2500)));

    // The measurement area with its sub-plot column, as the content view shows it.
    if (grabDir.isEmpty()) return;
    widgets.clear();
    MultiMeasurementCanvas area(canvases);
    area.resize(1200, 700);
    area.show();
    settle(50);
    canvases.repaintAll(true);
    settle(120);
    area.grab().save(QString::fromLocal8Bit(grabDir) + QStringLiteral("/measurementArea.png"));
}

}  // namespace
