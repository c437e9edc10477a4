// The initial operation "connect" through the whole shell against the loopback sensor: the
// operation dialog, the connection dialog filled by its keys, the start-up sequence, and the
// monitor with its canvases taking the live scans. Cancel leads back to the operation dialog.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "DefaultSensor.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvas.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MonitorMode/MonitorModePage.h"
#include "Page/Main/RootPage.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "SensorEmulator.h"
#include "i18n/LocaleSettings.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"

using namespace app;

namespace {

// Counts the paints of the widgets it watches.
class ConnectStartupPaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

class ConnectStartupTest : public shelltest::SensorWindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
        // As the program starts: the operation dialog follows the first frame.
        openWindow({.runFirstFrameTask = true});
    }

    QDialog* dialogNamed(const QString& name) { return shelltest::waitForDialogNamed(name, 5000); }

    void chooseConnect() {
        QDialog* dialog = dialogNamed(QStringLiteral("operationSelectDialog"));
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QRadioButton*>(WidgetTestKeys::initialOperation().connectSensor().value())->click();
        dialog->findChild<QPushButton*>(WidgetTestKeys::initialOperation().ok().value())->click();
    }

    QDialog* connectionDialog() { return dialogNamed(QStringLiteral("connectionDialog")); }

    // Chooses LAN, types the address by keys and presses Connect.
    void connectTo(QDialog* dialog, const QString& address) {
        ASSERT_TRUE(shelltest::answerConnectionDialog(dialog, address));
    }
};

}  // namespace

TEST_F(ConnectStartupTest, ConnectLandsOnTheMonitorWithCanvasesTakingLiveScans) {
    chooseConnect();
    QDialog* dialog = connectionDialog();
    ASSERT_NE(dialog, nullptr);
    connectTo(dialog, QStringLiteral("127.0.0.1"));

    qor::SensorController& controller = root().sensorState().sensorController();
    ASSERT_TRUE(shelltest::runUntil([&] {
        return controller.measurementMonitoringTask().isRunning && !root().contentView().isSwitching() &&
               root().sharedState().contentViewNotifier().currentViewMode() == ViewMode::monitor;
    }, 20000));
    EXPECT_TRUE(shelltest::waitForNoDialog());
    EXPECT_EQ(root().editState().connectedAddress, "127.0.0.1");
    EXPECT_EQ(root().sharedState().rootPageNotifier().commType(), qor::CommType::ethernet);
    ASSERT_NE(root().sharedState().rootPageNotifier().sensorModel(), nullptr);
    EXPECT_EQ(root().editState().selectedModel()->information().modelName(), "KRX-62TBN");

    // One canvas per sensor layer, the row of them inside the monitor page.
    MultiMeasurementCanvasController& canvases = root().canvasController();
    const int layers = root().sensorState().sensorInformationNotifier().value()->_getValue<int>("number_of_layers", 1);
    EXPECT_EQ(canvases.canvasCount(), std::max(layers, 1));
    EXPECT_TRUE(canvases.sensorInformationClient().isSensorInformationBound());
    auto* page = qobject_cast<MonitorModePage*>(root().contentView().currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->findChild<MultiMeasurementCanvas*>(), nullptr);
    // A sensor measuring every layer at once over the network: the other layers' canvases
    // stand beside the main one.
    ASSERT_TRUE(shelltest::runUntil([&] {
        int shown = 0;
        for (auto* view : page->findChildren<canvas::MeasurementCanvas*>()) shown += view->isVisible() ? 1 : 0;
        return shown == std::max(layers, 1);
    }, 5000));
    EXPECT_TRUE(canvases.isSubPlotVisible());
    const auto views = page->findChildren<canvas::MeasurementCanvas*>();
    ASSERT_FALSE(views.isEmpty());

    // Scans keep arriving in the latest-scan holder and the canvas paints them.
    ConnectStartupPaintCounter counter;
    for (auto* view : views) view->viewPort()->installEventFilter(&counter);
    int scans = 0;
    auto subscription = root().sensorState().measurementDataNotifier().listen([&] { ++scans; });
    ASSERT_TRUE(shelltest::runUntil([&] { return scans >= 3 && counter.paints >= 2; }, 15000))
        << scans << " scans, " << counter.paints << " paints";
    EXPECT_FALSE(root().sensorState().measurementDataNotifier().range().empty());
    shelltest::grabIfAsked(&window, QStringLiteral("connected_monitor"));

    // The editors show the main canvas alone.
    root().sharedState().rootPageNotifier().setViewMode(ViewMode::areaEditor);
    ASSERT_TRUE(shelltest::runUntil([&] {
        return !root().contentView().isSwitching() &&
               root().sharedState().contentViewNotifier().currentViewMode() == ViewMode::areaEditor;
    }, 10000));
    EXPECT_FALSE(canvases.isSubPlotVisible());
}

// The monitor draws the area the sensor reports it detects with; the editors draw the area
// they edit, whatever the scans report.
TEST_F(ConnectStartupTest, TheMonitorFollowsTheSensorsAreaAndTheEditorsDrawTheirOwn) {
    sensor.defaultSensor()->scans().areaNumberOf = [](int) { return 3; };
    // Left from an earlier sensor with more areas and layers: this one has neither.
    root().editState().editorPage().setCurrentAreaId(500);
    root().editState().editorPage().setCurrentLayerId(9);
    chooseConnect();
    QDialog* dialog = connectionDialog();
    ASSERT_NE(dialog, nullptr);
    connectTo(dialog, QStringLiteral("127.0.0.1"));
    MultiMeasurementCanvasController& canvases = root().canvasController();
    const auto drawnArea = [&] { return canvases.displayedCanvas()->canvasState()->currentAreaId(); };
    ASSERT_TRUE(shelltest::runUntil([&] {
        return !root().contentView().isSwitching() &&
               root().sharedState().contentViewNotifier().currentViewMode() == ViewMode::monitor &&
               canvases.displayedCanvas() && drawnArea() == 3;
    }, 20000)) << "the monitor draws area " << (canvases.displayedCanvas() ? drawnArea() : -1);

    const auto showAndCountScans = [&](ViewMode mode) {
        root().sharedState().rootPageNotifier().setViewMode(mode);
        EXPECT_TRUE(shelltest::runUntil([&] {
            return !root().contentView().isSwitching() &&
                   root().sharedState().contentViewNotifier().currentViewMode() == mode;
        }, 10000));
        int scans = 0;
        auto subscription = root().sensorState().measurementDataNotifier().listen([&] { ++scans; });
        EXPECT_TRUE(shelltest::runUntil([&] { return scans >= 3; }, 10000));
    };
    EXPECT_EQ(root().editState().editorPage().currentAreaId(), 0);
    EXPECT_EQ(root().editState().editorPage().currentLayerIdValue(), 0);
    for (const ViewMode editor : {ViewMode::areaEditor, ViewMode::refAreaEditor}) {
        showAndCountScans(editor);
        EXPECT_EQ(drawnArea(), root().editState().editorPage().currentAreaId()) << static_cast<int>(editor);
        EXPECT_EQ(drawnArea(), 0);
    }
    showAndCountScans(ViewMode::monitor);
    EXPECT_EQ(drawnArea(), 3);
}

TEST_F(ConnectStartupTest, CancelledConnectionDialogReturnsToTheOperationDialog) {
    chooseConnect();
    QDialog* dialog = connectionDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(WidgetTestKeys::connectionDialog().cancel().value())->click();
    EXPECT_NE(dialogNamed(QStringLiteral("operationSelectDialog")), nullptr);
    EXPECT_FALSE(root().sensorState().connectingNotifier().value());
}

// A connection that fails shows its message and then the connection dialog again, which
// reads the stored address the first one wrote.
TEST_F(ConnectStartupTest, FailedConnectionOpensTheConnectionDialogAgain) {
    sensor.stop();
    chooseConnect();
    QDialog* dialog = connectionDialog();
    ASSERT_NE(dialog, nullptr);
    connectTo(dialog, QStringLiteral("127.0.0.1"));

    QDialog* message = nullptr;
    ASSERT_TRUE(shelltest::runUntil([&] {
        message = shelltest::waitForDialog(50);
        return message && message->objectName() != QStringLiteral("connectionDialog") && message->isVisible();
    }, 30000));
    auto buttons = message->findChildren<QPushButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    buttons.front()->click();

    QDialog* again = connectionDialog();
    ASSERT_NE(again, nullptr);
    auto* field = again->findChild<QWidget*>(WidgetTestKeys::connectionDialog().ipAddress().value())
                      ->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(root().sensorState().connectingNotifier().value());
    again->findChild<QPushButton*>(WidgetTestKeys::connectionDialog().cancel().value())->click();
    EXPECT_NE(dialogNamed(QStringLiteral("operationSelectDialog")), nullptr);
}
