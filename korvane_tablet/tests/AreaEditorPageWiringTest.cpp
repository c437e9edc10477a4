// The area editor page in the root page against the loopback sensor: the side menu opens it with
// the root's canvases, a vertex dragged with the mouse is one undo step and Ctrl+Z takes it back,
// and the screen is drawn with a live scan in English and Japanese.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "DefaultSensor.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/AreaDrawData/AreaEditLogic.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/EditorModePage.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/RootPage.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "SensorEmulator.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "i18n/LocaleSettings.h"
#include "Button/CustomIconButton.h"
#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "support/ShellTestSupport.h"

using namespace app;

namespace {

const std::vector<qor::IntPoint> kWiringQuad{{-2000, 2000}, {2000, 2000}, {2000, 4000}, {-2000, 4000}, {0, 0}};

std::vector<qor::IntPoint> wiringVertices(const qor::LayerRecord& layer) {
    const auto* p = layer[0]->as<qor::RegionPolygonRecord>();
    return p ? p->vertices() : std::vector<qor::IntPoint>{};
}

class AreaEditorPageWiringTest : public ::testing::TestWithParam<AppLocale> {
protected:
    void SetUp() override {
        if (!AppInfo::isProductNameSet()) AppInfo::setProductName(QStringLiteral("Korvane Ostrel"));
        LocaleSettings::instance().useLocale(GetParam());
        ASSERT_TRUE(sensor.start(0));
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
        AppWidget::Setup setup;
        setup.preferenceFile = dir.filePath(QStringLiteral("preferences.kop"));
        setup.rootPage.runFirstFrameTask = false;
        setup.rootPage.makeSensorController = shelltest::loopbackSensorController(sensor.port());
        frame = new AppWidget(nullptr, std::move(setup));
        window.setCentralWidget(frame);
        window.resize(1280, 720);
        window.show();
        shelltest::spinEvents();
    }

    void TearDown() override {
        qor::SensorController& controller = root().sensorState().sensorController();
        controller.measurementMonitoringTask().isStopRequested = true;
        shelltest::runUntil([&] { return !controller.measurementMonitoringTask().isRunning; }, 10000);
        QCoro::waitFor(controller.disconnect());
        delete window.takeCentralWidget();
        shelltest::spinEvents();
        LocaleSettings::instance().useLocale(AppLocale::en);
    }

    RootPage& root() { return frame->rootPage(); }

    // Communication > Connect, the loopback address in the connection dialog.
    void connectToSensor() {
        ASSERT_TRUE(shelltest::startConnectingByMenu(root(), QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(shelltest::waitForMonitorMeasuring(root()));
        ASSERT_TRUE(shelltest::waitForNoDialog());
    }

    // The side menu's editor button, and the area editor on screen.
    void openEditorBySideMenu() {
        auto* editorButton =
            root().findChild<inputs::CustomIconButton*>(WidgetTestKeys::sideMenu().editor().value());
        ASSERT_NE(editorButton, nullptr);
        QTest::mouseClick(editorButton, Qt::LeftButton);
        ASSERT_TRUE(shelltest::runUntil([&] {
            return !root().contentView().isSwitching() &&
                   root().sharedState().contentViewNotifier().currentViewMode() == ViewMode::areaEditor;
        }, 10000));
    }

    QTemporaryDir dir;
    emulator::SensorEmulator sensor;
    QMainWindow window;
    AppWidget* frame = nullptr;
};

}  // namespace

TEST_P(AreaEditorPageWiringTest, SideMenuOpensTheEditorWhoseCanvasDragIsOneUndoStep) {
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(openEditorBySideMenu());
    auto* page = dynamic_cast<EditorModePage*>(root().contentView().currentPage());
    ASSERT_NE(page, nullptr);
    auto* canvasWidget = page->findChild<canvas::MeasurementCanvas*>();
    ASSERT_NE(canvasWidget, nullptr);
    ASSERT_FALSE(root().canvasController().canvases().empty());

    // A quadrilateral in the current slot's first region, with no history behind it.
    LayerDrawRecordNotifier& model = root().editState().areaModel();
    EditorModePageNotifier& state = root().editState().editorPage();
    const int area = static_cast<int>(state.currentAreaId());
    const int layer = static_cast<int>(state.currentLayerIdValue());
    const int slot = AreaEditLogic::currentSlot(model);
    std::vector<qor::RegionPtr> regions{
        std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(0), kWiringQuad)};
    for (int r = 1; r < model.regionsPerLayer(); ++r) regions.push_back(qor::RegionPolygonRecord::empty(r));
    model.updateEditLayer(area, layer, qor::LayerRecord(layer, std::move(regions)));
    model.clearAllHistory();
    root().canvasController().setCurrentRegionId(0);
    state.setCurrentRegionId(0);
    shelltest::spinEvents();
    root().canvasController().repaintAll(true);
    for (const auto& canvas : root().canvasController().canvases()) canvas->flush();
    shelltest::spinEvents();

    // Drag vertex 1 with the mouse, far enough on the zoomed-out canvas to count as a drag.
    auto* view = canvasWidget->viewPort();
    const auto& canvasState = *root().canvasController().canvases()[0]->canvasState();
    const auto screen = [&canvasState](QPointF p) {
        return canvasState.viewPortTransformation().value().map(canvasState.sceneTransMat().map(QPointF(p.x(), -p.y())));
    };
    ulong clock = 1000;
    const auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButtons buttons, Qt::MouseButton button) {
        QMouseEvent event(type, screen(p), view->mapToGlobal(screen(p)), button, buttons, Qt::NoModifier);
        event.setTimestamp(clock += 50);
        QApplication::sendEvent(view, &event);
        shelltest::spinEvents();
    };
    send(QEvent::MouseButtonPress, {2000, 2000}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {3000, 4000}, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, {3500, 5000}, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, {4000, 6000}, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonRelease, {4000, 6000}, Qt::NoButton, Qt::LeftButton);
    shelltest::spinEvents();
    EXPECT_EQ(wiringVertices(model.editData(area, layer))[1], (qor::IntPoint{4000, 6000}));
    HistoryChannelHost<qor::LayerRecord>& history = root().editState().areaHistory();
    EXPECT_EQ(history.undoDepth(slot), 1);

    // Ctrl+Z where the keys go takes the drag back.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &root().contentView(), Qt::Key_Z, Qt::ControlModifier);
    shelltest::spinEvents();
    EXPECT_EQ(wiringVertices(model.editData(area, layer)), kWiringQuad);
    EXPECT_FALSE(history.canUndo(slot));

    // The screen with the live scan, for a look by eye when a folder is given.
    shelltest::runUntil([] { return false; }, 600);
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.size(), QSize(1280, 720));
    const QString grabFolder = qEnvironmentVariable("KO_GRAB_DIR");
    if (!grabFolder.isEmpty()) {
        image.save(QDir(grabFolder).filePath(
            QStringLiteral("areaEditor_%1.png").arg(GetParam() == AppLocale::ja ? "ja" : "en")));
    }
}

// A tap on another slot's preview row makes it current and points the canvas on display at
// it, so what the canvas draws and edits is the slot shown as selected.
TEST_P(AreaEditorPageWiringTest, APreviewRowTapPointsTheCanvasAtThatSlot) {
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(openEditorBySideMenu());
    const auto canvas = root().canvasController().displayedCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->canvasState()->currentAreaId(), 0);

    QWidget* row = nullptr;
    ASSERT_TRUE(shelltest::runUntil([&] {
        row = root().findChild<QWidget*>(AreaEditorKeys::previewRow(1, 0));
        return row && row->isVisible();
    }, 5000));
    QTest::mouseClick(row, Qt::LeftButton);
    shelltest::spinEvents();
    EditorModePageNotifier& state = root().editState().editorPage();
    EXPECT_EQ(state.currentAreaId(), 1);
    EXPECT_EQ(state.currentLayerIdValue(), 0);
    EXPECT_EQ(root().canvasController().displayedCanvas()->canvasState()->currentAreaId(), 1);
    EXPECT_EQ(root().canvasController().displayedCanvas()->canvasState()->currentLayerId(), 0);
}

// The tool bar's select-all selects every preview and then offers to go back to the current
// one; area rotation opens its dialog over the window.
TEST_P(AreaEditorPageWiringTest, ToolBarSelectsAllPreviewsAndOpensTheRotationDialog) {
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(openEditorBySideMenu());
    AreaPreviewNotifier& previews = root().editState().previews();
    ASSERT_FALSE(previews.isAllSelect());

    const auto press = [&](const QString& key) {
        QWidget* button = nullptr;
        shelltest::runUntil([&] {
            button = root().findChild<QWidget*>(key);
            return button && button->isVisible() && button->isEnabled();
        }, 5000);
        ASSERT_TRUE(button && button->isEnabled()) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        shelltest::spinEvents();
    };
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("toolBar.edit.selectAll")));
    EXPECT_TRUE(shelltest::runUntil([&] { return previews.isAllSelect(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("toolBar.edit.selectAll")));
    EXPECT_TRUE(shelltest::runUntil([&] { return !previews.isAllSelect(); }, 5000));
    const int slot = AreaEditLogic::currentSlot(root().editState().areaModel());
    EXPECT_TRUE(previews.isSelected(slot));

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("toolBar.edit.areaRotate")));
    QDialog* dialog = nullptr;
    ASSERT_TRUE(shelltest::runUntil([&] {
        dialog = shelltest::waitForDialog(20);
        return dialog && dialog->isVisible();
    }, 5000));
    EXPECT_EQ(dialog->objectName(), QStringLiteral("areaRotation"));
    dialog->reject();
    EXPECT_TRUE(shelltest::waitForNoDialog());
}

INSTANTIATE_TEST_SUITE_P(Languages, AreaEditorPageWiringTest, ::testing::Values(AppLocale::en, AppLocale::ja));
