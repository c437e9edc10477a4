// The area editor page in the root page against the loopback sensor: the side menu opens it with
// the root's canvases, a vertex dragged with the mouse is one undo step and Ctrl+Z takes it back,
// and the screen is drawn with a live scan in English and Japanese.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QCoroTask>
#include <QDir>
#include <QFocusEvent>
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
#include "AreaCommands.h"
#include "EmulatorModel.h"
#include "i18n/LocaleSettings.h"
#include "Button/CustomIconButton.h"
#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"

using namespace app;

namespace {

const std::vector<qor::IntPoint> kWiringQuad{{-2000, 2000}, {2000, 2000}, {2000, 4000}, {-2000, 4000}, {0, 0}};

std::vector<qor::IntPoint> wiringVertices(const qor::LayerRecord& layer) {
    const auto* p = layer[0]->as<qor::RegionPolygonRecord>();
    return p ? p->vertices() : std::vector<qor::IntPoint>{};
}

class AreaEditorPageWiringTest : public shelltest::SensorWindowFixture,
                                 public ::testing::WithParamInterface<AppLocale> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        LocaleSettings::instance().useLocale(GetParam());
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
        openWindow();
    }

    // Communication > Connect, the loopback address in the connection dialog.
    void connectToSensor() { connectByMenu(); }

    // The side menu's editor button, and the area editor on screen.
    void openEditorBySideMenu() {
        auto* editorButton =
            root().findChild<inputs::CustomIconButton*>(WidgetTestKeys::sideMenu().editor().value());
        ASSERT_NE(editorButton, nullptr);
        QTest::mouseClick(editorButton, Qt::LeftButton);
        ASSERT_TRUE(shelltest::waitForViewMode(root(), ViewMode::areaEditor, 10000));
    }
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

// A single-layer sensor with 32 areas, area 0 the laser-off area and 3 regions: choosing area 1
// and then area 2 in the preview list shows the region parameters the sensor holds for that
// area (on delay, off delay, hysteresis), each field under its name and unit, and a typed value changes the region's parameter.
TEST_P(AreaEditorPageWiringTest, SingleLayerAreasShowAndEditTheirRegionParameters) {
    emulator::EmulatorModel& held = sensor.model();
    held.setInformation("supports_multi_layer", "0", "0");
    held.setInformation("number_of_layers", "2", "1");
    held.setInformation("max_areas", "1", "32");
    held.setInformation("supports_laser_off_area", "0", "1");
    held.setInformation("max_regions", "2", "3");
    // The areas' region 0 with its parameters (on delay, off delay, hysteresis, then the shape):
    // area 1 on delay 9 (shown as 10 scans), off delay 4 (5 scans), hysteresis low; area 2 on
    // delay 19 (20 scans), off delay 0, hysteresis high.
    emulator::AreaCommands& areas = sensor.defaultSensor()->areas();
    const std::string shape = std::string(emulator::AreaCommands::kEmptyRegionText).substr(8);
    areas.store[{1, 0, 0}] = "00900440" + shape;
    areas.store[{2, 0, 0}] = "01300080" + shape;
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(openEditorBySideMenu());

    const auto choose = [&](int area) {
        QWidget* row = nullptr;
        ASSERT_TRUE(shelltest::runUntil([&] {
            row = root().findChild<QWidget*>(AreaEditorKeys::previewRow(area, 0));
            return row && row->isVisible();
        }, 5000)) << area;
        QTest::mouseClick(row, Qt::LeftButton);
        ASSERT_TRUE(shelltest::runUntil([&] { return root().editState().editorPage().currentAreaId() == area; }, 5000));
        shelltest::spinEvents();
    };
    const auto field = [&](const char* id) -> QWidget* {
        return root().findChild<QWidget*>(AreaEditorKeys::parameter(QString::fromLatin1(id)));
    };
    const auto numberIn = [&](const char* id) {
        QWidget* row = field(id);
        auto* edit = row ? row->findChild<QLineEdit*>(QStringLiteral("numericField")) : nullptr;
        return edit ? edit->text() : QStringLiteral("<none>");
    };
    const auto choiceIn = [&](const char* id) {
        QWidget* row = field(id);
        auto* box = row ? row->findChild<QComboBox*>() : nullptr;
        return box ? box->currentIndex() : -1;
    };
    const auto captionOf = [&](const char* id) {
        auto* label = root().findChild<QLabel*>(AreaEditorKeys::parameterLabel(QString::fromLatin1(id)));
        return label && label->isVisible() ? label->text() : QStringLiteral("<none>");
    };

    ASSERT_NO_FATAL_FAILURE(choose(1));
    ASSERT_NE(field("on_delay"), nullptr);
    EXPECT_TRUE(field("on_delay")->isVisible());
    EXPECT_EQ(numberIn("on_delay"), QStringLiteral("10"));
    EXPECT_EQ(numberIn("off_delay"), QStringLiteral("5"));
    EXPECT_EQ(choiceIn("hysteresis"), 1);
    // The minimum detectable size is not a parameter of the area's regions: not shown here.
    EXPECT_EQ(field("minimum_detect_size"), nullptr);
    const bool ja = GetParam() == AppLocale::ja;
    EXPECT_EQ(captionOf("on_delay"), ja ? QStringLiteral("オンディレイ (スキャン)") : QStringLiteral("On Delay (scan)"));
    EXPECT_EQ(captionOf("off_delay"), ja ? QStringLiteral("オフディレイ (スキャン)") : QStringLiteral("Off Delay (scan)"));
    EXPECT_EQ(captionOf("hysteresis"), ja ? QStringLiteral("ヒステリシス") : QStringLiteral("Hysteresis"));

    // The panel as it looks, for a look by eye when a folder is given.
    const QString grabFolder = qEnvironmentVariable("KO_GRAB_DIR");
    if (!grabFolder.isEmpty()) {
        QWidget* panel = root().findChild<QWidget*>(AreaEditorKeys::regionSetting());
        ASSERT_NE(panel, nullptr);
        panel->grab().save(QDir(grabFolder).filePath(
            QStringLiteral("regionSetting_singleLayer_%1.png").arg(ja ? "ja" : "en")));
        window.grab().save(QDir(grabFolder).filePath(
            QStringLiteral("areaEditor_singleLayer_%1.png").arg(ja ? "ja" : "en")));
    }

    // A typed on delay of 30 scans is stored as 29 in the current region of area 1 only.
    LayerDrawRecordNotifier& model = root().editState().areaModel();
    QWidget* onDelayRow = field("on_delay");
    auto* edit = onDelayRow->findChild<QLineEdit*>(QStringLiteral("numericField"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("30"));
    // Leaving the field commits the typed value.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
    shelltest::spinEvents();
    EXPECT_EQ(model.editData(1, 0)[0]->getRegionParam(qor::RegionParameterEnum::onDelay), 29);
    EXPECT_EQ(model.editData(1, 0)[0]->getRegionParam(qor::RegionParameterEnum::offDelay), 4);
    EXPECT_EQ(model.editData(2, 0)[0]->getRegionParam(qor::RegionParameterEnum::onDelay), 19);

    ASSERT_NO_FATAL_FAILURE(choose(2));
    EXPECT_EQ(numberIn("on_delay"), QStringLiteral("20"));
    EXPECT_EQ(numberIn("off_delay"), QStringLiteral("1"));
    EXPECT_EQ(choiceIn("hysteresis"), 2);
    ASSERT_NO_FATAL_FAILURE(choose(1));
    EXPECT_EQ(numberIn("on_delay"), QStringLiteral("30"));
}

INSTANTIATE_TEST_SUITE_P(Languages, AreaEditorPageWiringTest, ::testing::Values(AppLocale::en, AppLocale::ja));
