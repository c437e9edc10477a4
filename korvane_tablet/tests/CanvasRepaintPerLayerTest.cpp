// The monitor of a three-layer sensor shows one canvas per layer. A scan carries one layer, so
// only that layer's canvas paints again; the others keep their picture. Paint events of each
// canvas's drawing area are counted while scans of one layer are fed through the program's
// own scan path (the sensor's latest-scan holder), with the live stream stopped.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QEvent>
#include <QMainWindow>
#include <QTemporaryDir>

#include <map>

#include "Page/Actions/SensorActionLogic.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/RootPage.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "SensorEmulator.h"
#include "i18n/LocaleSettings.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"

using namespace app;

namespace {

// Counts the paint events of the widgets it watches, by layer.
class PaintCounter : public QObject {
public:
    void watch(QWidget* widget, int layer) {
        _layers[widget] = layer;
        widget->installEventFilter(this);
    }
    void reset() { counts.clear(); }
    int of(int layer) const {
        const auto it = counts.find(layer);
        return it == counts.end() ? 0 : it->second;
    }

    std::map<int, int> counts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const auto it = _layers.find(watched);
            if (it != _layers.end()) ++counts[it->second];
        }
        return false;
    }

private:
    std::map<QObject*, int> _layers;
};

class CanvasRepaintPerLayerTest : public shelltest::SensorWindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
        openWindow();
    }

    // The drawing areas of the canvases on screen, by the layer each shows.
    std::map<int, canvas::CanvasViewPort*> shownCanvases() {
        std::map<int, canvas::CanvasViewPort*> shown;
        const auto& canvases = root().canvasController().canvases();
        for (auto* view : root().findChildren<canvas::CanvasViewPort*>()) {
            if (!view->isVisible()) continue;
            for (std::size_t i = 0; i < canvases.size(); ++i) {
                if (canvases[i]->canvasArea() == view) shown[static_cast<int>(i)] = view;
            }
        }
        return shown;
    }

    // Lets the canvases' repaint ticks (33 ms) and the paints they ask for run.
    static void settle() {
        shelltest::runUntil([] { return false; }, 200);
    }
};

}  // namespace

TEST_F(CanvasRepaintPerLayerTest, AScanRepaintsOnlyTheCanvasOfItsLayer) {
    ASSERT_TRUE(shelltest::startConnectingByMenu(root(), QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(shelltest::waitForMonitorMeasuring(root(), 60000));  // a busy machine connects slowly
    ASSERT_TRUE(shelltest::waitForNoDialog());
    MultiMeasurementCanvasController& canvases = root().canvasController();
    ASSERT_TRUE(shelltest::runUntil([&] { return canvases.isSubPlotVisible() && shownCanvases().size() == 3; }))
        << "the monitor of a three-layer sensor shows three canvases";

    // The scans of every layer arrived; then the stream stops.
    qor::MeasurementDataNotifier& scans = root().sensorState().measurementDataNotifier();
    ASSERT_TRUE(shelltest::runUntil([&] { return !scans.range().empty(); }, 10000));
    QCoro::waitFor(SensorActionLogic::stopAcquisition(&root()));
    settle();

    PaintCounter counter;
    for (const auto& [layer, view] : shownCanvases()) counter.watch(view, layer);
    qor::MeasurementData scan = scans.value();
    ASSERT_FALSE(scan.range.empty());
    std::vector<int> ranges(scan.range.begin(), scan.range.end());
    for (const int layer : {2, 0, 1, 2}) {
        SCOPED_TRACE(layer);
        counter.reset();
        for (int& r : ranges) r = r * 9 / 10;  // a scan that differs from the last one drawn
        scan.range = qor::ReadOnlyList<int>(std::vector<int>(ranges));
        scan.layer = layer;
        scans.update(scan);
        settle();
        for (int shown = 0; shown < 3; ++shown) {
            if (shown == layer) {
                EXPECT_GE(counter.of(shown), 1) << "the canvas of the scan's layer shows the new scan";
            } else {
                EXPECT_EQ(counter.of(shown), 0) << "canvas " << shown << " keeps its picture";
            }
        }
    }
}
