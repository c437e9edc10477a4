// The reference-area editor and the input/output simulation inside the running root page,
// against the loopback sensor: connected, each is reached by the side menu with its canvas and
// controls; the reference parameters read at connection land in the reference page state; a
// vertex added with the mouse is one undo step that the edit menu's undo takes back; the
// simulation panel's Apply sends the simulation command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "Button/CustomIconButton.h"
#include "DefaultSensor.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/MeasurementCanvas/AreaPaintController.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageKeys.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPage.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageKey.h"
#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "Page/Main/RootPage.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "SensorEmulator.h"
#include "VntLib/Utility/VntLibUtility.h"
#include "i18n/LocaleSettings.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"

using namespace app;

namespace {

class ReferenceSimulationWiringTest : public shelltest::SensorWindowFixture {
protected:
    // The language the program starts in and the window's size.
    virtual AppLocale startLocale() const { return AppLocale::en; }
    virtual QSize windowSize() const { return {1280, 720}; }
    virtual int layerCount() const { return 1; }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        LocaleSettings::instance().useLocale(startLocale());
        // A short single-layer sensor: steps 0 to 20 of 80, front step 10, so that the vertices lie far apart.
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn).reference().stepCount = 21;
        auto& model = sensor.model();
        model.setInformation("supports_reference_area", "0", "1");
        model.setInformation("num_steps", "1", "80");
        model.setInformation("front_step", "1", "10");
        model.setInformation("last_step", "1", "20");
        model.setInformation("area_first_step", "1", "0");
        model.setInformation("area_last_step", "1", "20");
        model.setInformation("number_of_layers", "2", std::to_string(layerCount()));
        model.setInformation("max_range", "1", "5000");
        model.setInformation("field_of_view", "1", "90");
        model.referenceParameters = {
            {"tolerance", "1", "04", "U", "100"},
            {"on_delay", "1", "04", "U", "7"},
            {"off_delay", "1", "04", "U", "0"},
            {"minimum_detect_size", "1", "04", "U", "0"},
        };

        openWindow({.size = windowSize()});
    }

    MenuBarWidget* menuBar() { return root().findChild<MenuBarWidget*>(QStringLiteral("menuBar")); }
    ReferencePageNotifier& reference() { return root().editState().referencePage(); }

    bool choose(MenuBarWidget::Menu menu, const QString& item) { return shelltest::chooseMenuItem(root(), menu, item); }

    // Presses the visible side-menu button with that key that leads to `mode`.
    void switchTo(const QString& key, ViewMode mode) {
        for (auto* button : root().findChildren<inputs::CustomIconButton*>(key)) {
            if (!button->isVisible() || !button->options().onPressed) continue;
            button->options().onPressed();
            shelltest::waitForViewMode(root(), mode, 5000);
            if (root().sharedState().contentViewNotifier().currentViewMode() == mode) break;
        }
        ASSERT_EQ(root().sharedState().contentViewNotifier().currentViewMode(), mode);
        shelltest::spinEvents();
    }

    canvas::MeasurementCanvas* canvasIn(QWidget* page) { return page->findChild<canvas::MeasurementCanvas*>(); }

    // One run over steps 2 to 10 at 4000 mm on layer 0, vertices at 2, 6 and 10, with the page's
    // tolerance; `current` the current vertex.
    qor::ReferenceLayerRecord placeVertices(int current) {
        auto layer = qor::ReferenceLayerRecord::empty(0, 21);
        for (int step = 2; step <= 10; ++step) {
            const bool vertex = step == 2 || step == 6 || step == 10;
            layer.setRange(step, {vertex ? qor::ReferenceVertexState::edit : qor::ReferenceVertexState::none, 4000,
                                  3900, 4100});
        }
        ReferenceVertexUtility::adjustAllRange(*reference().information(),
                                               *reference().parameter(EditableObjectType::edit, "tolerance"), layer);
        reference().updateEditLayer(0, layer);
        reference().setCurrentVertex(current);
        repaintCanvases();
        return reference().layer(EditableObjectType::edit, 0);
    }

    void repaintCanvases() {
        root().canvasController().repaintAll(true);
        for (const auto& c : root().canvasController().canvases()) c->flush();
        shelltest::spinEvents(10);
    }

    // The view-port position of a step at a distance on the first canvas.
    QPointF screenAt(int step, int distance) {
        const auto info = reference().information();
        const auto p = qor::VntLibUtility::toXY(distance, step, ReferenceVertexUtility::radPerStep(*info),
                                                info->frontStep());
        const auto& state = *root().canvasController().canvases()[0]->canvasState();
        return state.viewPortTransformation().value().map(state.sceneTransMat().map(QPointF(p.x, -p.y)));
    }

    // A left-button drag on the view port from `from` through `through`, as mouse events.
    void dragOn(QWidget* view, QPointF from, const std::vector<QPointF>& through) {
        const auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, p, view->mapToGlobal(p), button, buttons, Qt::NoModifier);
            event.setTimestamp(clock += 50);
            QApplication::sendEvent(view, &event);
            for (const auto& c : root().canvasController().canvases()) c->flush();
            shelltest::spinEvents();
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (const QPointF& p : through) send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, through.back(), Qt::LeftButton, Qt::NoButton);
    }

    void grabBothLanguages(QWidget* page, const QString& name) {
        const QString grabDir = qEnvironmentVariable("KO_GRAB_DIR");
        if (grabDir.isEmpty()) return;
        QDir().mkpath(grabDir);
        for (const AppLocale locale : {AppLocale::en, AppLocale::ja}) {
            LocaleSettings::instance().useLocale(locale);
            shelltest::spinEvents(10);
            window.grab().save(
                QStringLiteral("%1/%2-%3.png").arg(grabDir, name, locale == AppLocale::en ? "en" : "ja"));
        }
        LocaleSettings::instance().useLocale(AppLocale::en);
        shelltest::spinEvents();
        (void)page;
    }

    ulong clock = 1000;
};

TEST_F(ReferenceSimulationWiringTest, ReferencePageShowsTheReadStateAndAnAddedVertexIsOneUndoStep) {
    connectByMenu();
    // The parameters read at connection are the page's unedited values.
    EXPECT_EQ(reference().parameter(EditableObjectType::original, "on_delay"), 7);
    EXPECT_EQ(reference().length(), 1);
    EXPECT_EQ(reference().numberOfRanges(), 21);

    // A current region beyond the sensor's regions is pulled back when the page is shown.
    const int maxRegions = root().sensorState().sensorInformationNotifier().value()->maxRegions();
    ASSERT_GT(maxRegions, 0);
    root().editState().editorPage().setCurrentRegionId(maxRegions + 4);

    switchTo(WidgetTestKeys::sideMenu().editor().value(), ViewMode::refAreaEditor);
    QWidget* page = root().findChild<QWidget*>(ReferencePageKeys::page());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    canvas::MeasurementCanvas* canvasWidget = canvasIn(page);
    ASSERT_NE(canvasWidget, nullptr);
    EXPECT_NE(page->findChild<QWidget*>(ReferencePageKeys::settingColumn()), nullptr);
    EXPECT_EQ(root().editState().editorPage().currentRegionId(), maxRegions - 1);

    // The preview list beside the canvas: the single reference entry, a row per sensor layer.
    auto* previews = page->findChild<QWidget*>(AreaEditorKeys::previewList());
    ASSERT_TRUE(previews && previews->isVisible());
    EXPECT_NE(previews->findChild<QWidget*>(AreaEditorKeys::previewRow(0, 0)), nullptr);
    EXPECT_EQ(previews->findChild<QWidget*>(AreaEditorKeys::previewRow(1, 0)), nullptr);
    const auto rowMark = [&] {
        auto* row = page->findChild<QWidget*>(AreaEditorKeys::previewRow(0, 0));
        auto* label = row ? row->findChild<QLabel*>() : nullptr;
        return label ? label->property("editState").toString() : QString();
    };
    EXPECT_EQ(rowMark(), QStringLiteral("transparent"));

    // Three vertices at 4000 mm, vertex 6 current.
    auto layer = qor::ReferenceLayerRecord::empty(0, 21);
    for (int step : {2, 6, 10}) layer.setRange(step, {qor::ReferenceVertexState::edit, 4000, 3900, 4100});
    ReferenceVertexUtility::adjustAllRange(*reference().information(),
                                           *reference().parameter(EditableObjectType::edit, "tolerance"), layer);
    reference().updateEditLayer(0, layer);
    reference().setCurrentVertex(6);
    root().canvasController().repaintAll(true);
    shelltest::spinEvents(10);
    const auto start = reference().layer(EditableObjectType::edit, 0);
    // The edited layer shows its mark in the preview row.
    EXPECT_EQ(rowMark(), QStringLiteral("#00BFA5"));
    const int depth = root().editState().referenceHistory().undoDepth(0);

    // The point panel's add button (pressed with the mouse) adds a vertex after the current one.
    auto* add = page->findChild<inputs::CustomIconButton*>(ReferencePageKeys::add());
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton, Qt::NoModifier, add->rect().center());
    shelltest::spinEvents(10);
    EXPECT_EQ(root().editState().referenceHistory().undoDepth(0), depth + 1);
    EXPECT_EQ(reference().vertexList(0).indices().size(), 4u);

    // The edit menu's undo reaches the reference page.
    ASSERT_TRUE(choose(MenuBarWidget::Menu::edit, QStringLiteral("menuBar.edit.undo")));
    shelltest::runUntil([&] { return reference().layer(EditableObjectType::edit, 0) == start; }, 3000);
    EXPECT_EQ(reference().layer(EditableObjectType::edit, 0), start);
    EXPECT_EQ(root().editState().referenceHistory().undoDepth(0), depth);
}

// The canvases draw and edit with the generator of the page on screen, also when the reference
// page is reached again after the monitor.
TEST_F(ReferenceSimulationWiringTest, AVertexDraggedWithTheMouseIsOneUndoStepForTheEditMenuAndTheKeys) {
    connectByMenu();
    switchTo(WidgetTestKeys::sideMenu().editor().value(), ViewMode::refAreaEditor);
    AreaPaintController* area = root().canvasController().areaPaintControllerOf(0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->currentGenerator(), area->generatorOf(ViewMode::refAreaEditor));
    switchTo(WidgetTestKeys::sideMenu().monitor().value(), ViewMode::monitor);
    EXPECT_EQ(area->currentGenerator(), area->generatorOf(ViewMode::monitor));
    // The reference editor opens in point mode whatever mode it was left in.
    reference().setEditMode(ReferenceEditMode::remove);
    switchTo(WidgetTestKeys::sideMenu().editor().value(), ViewMode::refAreaEditor);
    EXPECT_EQ(area->currentGenerator(), area->generatorOf(ViewMode::refAreaEditor));
    EXPECT_EQ(reference().editMode(), ReferenceEditMode::point);
    QWidget* page = root().findChild<QWidget*>(ReferencePageKeys::page());
    ASSERT_TRUE(page && page->isVisible());
    canvas::MeasurementCanvas* canvasWidget = nullptr;
    for (auto* c : page->findChildren<canvas::MeasurementCanvas*>()) {
        if (c->isVisible()) canvasWidget = c;
    }
    ASSERT_NE(canvasWidget, nullptr);

    const auto start = placeVertices(2);
    const int depth = root().editState().referenceHistory().undoDepth(0);

    dragOn(canvasWidget->viewPort(), screenAt(6, 4000), {screenAt(7, 4200), screenAt(8, 4400), screenAt(8, 4500)});

    const auto moved = reference().layer(EditableObjectType::edit, 0);
    EXPECT_EQ(moved.editedIndices().indices(), (std::vector<int>{2, 7, 10}));
    EXPECT_NEAR(moved[7].distance, 4500, 2);
    EXPECT_EQ(reference().currentVertex(), 7);
    EXPECT_EQ(root().editState().referenceHistory().undoDepth(0), depth + 1);

    // Ctrl+Z where the keys go takes the whole drag back; the edit menu's redo puts it back.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &root().contentView(), Qt::Key_Z, Qt::ControlModifier);
    shelltest::runUntil([&] { return reference().layer(EditableObjectType::edit, 0) == start; }, 3000);
    EXPECT_EQ(reference().layer(EditableObjectType::edit, 0), start);
    ASSERT_TRUE(choose(MenuBarWidget::Menu::edit, QStringLiteral("menuBar.edit.redo")));
    shelltest::runUntil([&] { return reference().layer(EditableObjectType::edit, 0) == moved; }, 3000);
    EXPECT_EQ(reference().layer(EditableObjectType::edit, 0), moved);
    EXPECT_EQ(root().editState().referenceHistory().undoDepth(0), depth + 1);
}

TEST_F(ReferenceSimulationWiringTest, SimulationPageSendsTheSimulationCommand) {
    connectByMenu();
    switchTo(WidgetTestKeys::sideMenu().simulation().value(), ViewMode::ioSimulation);
    auto* page = root().findChild<SimulationPage*>(SimulationPageKey::page());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    EXPECT_NE(canvasIn(page), nullptr);
    ASSERT_NE(page->panel(), nullptr);

    grabBothLanguages(page, QStringLiteral("simulation-page"));

    const auto before = sensor.linesWithHeader("SM").size();
    auto* apply = page->findChild<QAbstractButton*>(SimulationPageKey::apply());
    ASSERT_NE(apply, nullptr);
    apply->click();
    EXPECT_TRUE(shelltest::runUntil([&] { return sensor.linesWithHeader("SM").size() > before; }, 10000));
    EXPECT_TRUE(shelltest::runUntil([&] { return !root().editState().simulationPage().isApplying(); }, 10000));
    EXPECT_TRUE(shelltest::waitForNoDialog());
}

// A sensor with two layers: the preview list has a row per layer, and a tap on a row makes that
// layer the one the reference editor edits, its first vertex current.
class ReferenceTwoLayers : public ReferenceSimulationWiringTest {
protected:
    int layerCount() const override { return 2; }
};

TEST_F(ReferenceTwoLayers, ATapOnAPreviewRowEditsThatLayer) {
    connectByMenu();
    switchTo(WidgetTestKeys::sideMenu().editor().value(), ViewMode::refAreaEditor);
    QWidget* page = root().findChild<QWidget*>(ReferencePageKeys::page());
    ASSERT_TRUE(page && page->isVisible());
    ASSERT_EQ(reference().length(), 2);
    placeVertices(6);
    auto second = qor::ReferenceLayerRecord::empty(1, 21);
    for (int step : {4, 8}) second.setRange(step, {qor::ReferenceVertexState::edit, 3000, 2900, 3100});
    reference().updateEditLayer(1, second);
    shelltest::spinEvents(10);

    QWidget* row = nullptr;
    shelltest::runUntil([&] {
        row = page->findChild<QWidget*>(AreaEditorKeys::previewRow(0, 1));
        return row && row->isVisible();
    }, 3000);
    ASSERT_TRUE(row && row->isVisible());
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
    shelltest::spinEvents(10);
    EXPECT_EQ(root().editState().editorPage().currentLayerIdValue(), 1);
    EXPECT_EQ(reference().currentLayerId(), 1);
    EXPECT_EQ(reference().currentVertex(), 4);
    const auto& canvases = root().canvasController();
    const int shown = canvases.displayedLayerId();
    ASSERT_TRUE(shown >= 0 && shown < canvases.canvasCount());
    EXPECT_EQ(canvases.canvases()[static_cast<std::size_t>(shown)]->canvasState()->currentLayerId(), 1)
        << "the canvas on screen draws the tapped layer";
}

// The window closes while the simulation request is on its way: the request ends with the
// window and touches none of its state afterwards.
TEST_F(ReferenceSimulationWiringTest, ClosingTheWindowDuringASimulationRequestLeavesNothingBehind) {
    connectByMenu();
    switchTo(WidgetTestKeys::sideMenu().simulation().value(), ViewMode::ioSimulation);
    auto* page = root().findChild<SimulationPage*>(SimulationPageKey::page());
    ASSERT_NE(page, nullptr);
    const auto before = sensor.linesWithHeader("SM").size();
    auto* apply = page->findChild<QAbstractButton*>(SimulationPageKey::apply());
    ASSERT_NE(apply, nullptr);
    apply->click();
    ASSERT_TRUE(shelltest::runUntil([&] { return sensor.linesWithHeader("SM").size() > before; }, 10000));
    ASSERT_TRUE(root().editState().simulationPage().isApplying());

    // The window goes the way it does at the end of a session: the link first, then the page.
    qor::SensorController& controller = root().sensorState().sensorController();
    controller.measurementMonitoringTask().isStopRequested = true;
    shelltest::runUntil([&] { return !controller.measurementMonitoringTask().isRunning; }, 10000);
    QCoro::waitFor(controller.disconnect());
    delete window.takeCentralWidget();
    frame = nullptr;
    // Whatever the ended request left open is answered; nothing of the window is reached.
    for (int i = 0; i < 5; ++i) {
        shelltest::runUntil([] { return false; }, 200);
        if (QDialog* dialog = shelltest::waitForDialog(50)) dialog->reject();
    }
    shelltest::spinEvents();
}

// The reference page in the running program with a three-layer sensor, in each language at the
// usual window sizes: every control of the left column and every preview row lies inside the page
// and shows its whole text.
class ReferencePageScreens : public ReferenceSimulationWiringTest,
                             public ::testing::WithParamInterface<std::tuple<AppLocale, QSize>> {
protected:
    AppLocale startLocale() const override { return std::get<0>(GetParam()); }
    QSize windowSize() const override { return std::get<1>(GetParam()); }
    int layerCount() const override { return 3; }
};

TEST_P(ReferencePageScreens, ControlsAndTextsFitThePage) {
    connectByMenu();
    switchTo(WidgetTestKeys::sideMenu().editor().value(), ViewMode::refAreaEditor);
    QWidget* page = root().findChild<QWidget*>(ReferencePageKeys::page());
    ASSERT_TRUE(page && page->isVisible());
    placeVertices(6);
    reference().updateEditParameter("tolerance", 150);  // the parameter panel shows its dot and Reset
    shelltest::runUntil([] { return false; }, 300);

    const QRect pageRect = page->rect();
    QWidget* column = page->findChild<QWidget*>(ReferencePageKeys::settingColumn());
    QWidget* previews = page->findChild<QWidget*>(AreaEditorKeys::previewList());
    ASSERT_TRUE(column && previews);
    for (QWidget* part : {column, previews}) {
        for (auto* w : part->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(page) || w->size().isEmpty()) continue;
            const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                           : w->objectName();
            if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
                const QRect inPage(w->mapTo(page, QPoint(0, 0)), w->size());
                // Parts below the fold of a scrolling column are reached by scrolling.
                if (inPage.top() < pageRect.bottom()) {
                    EXPECT_TRUE(pageRect.contains(QRect(inPage.topLeft(), QSize(inPage.width(), 1))))
                        << name.toStdString() << " lies outside the page";
                }
            }
            auto* label = qobject_cast<QLabel*>(w);
            if (label && !label->text().isEmpty() && !label->wordWrap() && label->textFormat() != Qt::RichText) {
                EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
                    << "cut text: " << label->text().toStdString();
            }
            auto* button = qobject_cast<QPushButton*>(w);
            if (button && !button->text().isEmpty()) {
                EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                    << "cut text: " << button->text().toStdString();
            }
        }
    }

    const QString grabDir = qEnvironmentVariable("KO_GRAB_DIR");
    if (!grabDir.isEmpty()) {
        QDir().mkpath(grabDir);
        window.grab().save(QStringLiteral("%1/ref-%2x%3-%4.png")
                               .arg(grabDir)
                               .arg(windowSize().width())
                               .arg(windowSize().height())
                               .arg(startLocale() == AppLocale::ja ? "ja" : "en"));
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, ReferencePageScreens,
                         ::testing::Combine(::testing::Values(AppLocale::en, AppLocale::ja),
                                            ::testing::Values(QSize(1280, 720), QSize(1920, 1080))));

}  // namespace
