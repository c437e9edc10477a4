// The initial operations "new project" and "open project" through the whole shell:
// the operation dialog, the model choice or the project file, and what the editing
// pages hold afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTask>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <ostream>

#include "File/Plom/GetPlom.h"
#include "Hardware/HardwareAccessor.h"
#include "Messenger.h"
#include "Model/CanvasGeometryValues.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/ParameterMode/ParameterPage.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModePage.h"
#include "Page/Main/RootPage.h"
#include "Page/Model/ModelSelectDialog.h"
#include "Page/Model/PluginFactory.h"
#include "SettingItem/DropdownBox.h"
#include "i18n/LocaleSettings.h"
#include "support/ShellTestSupport.h"
#include "support/TempFolderHost.h"

using namespace app;

namespace {

// A settings block of fixed lines.
class InitialOperationLines : public qor::ISerializable {
public:
    // Takes the text by value and keeps it as its own member, so the caller's string may go away.
    // The sections in writeProject point at this object itself, which therefore has to outlive the
    // call that reads them.
    explicit InitialOperationLines(std::string text) : _text(std::move(text)) {}
    // The argument is ignored: the same text comes back whoever asks, so the text must bring its
    // own line ends, as in "meas_mode=0\n".
    std::string serialize(std::string_view) const override { return _text; }

private:
    std::string _text;
};

// Each test gets a fresh shell over its own temporary folder. The shell comes up with the
// operation dialog waiting, which is why most tests begin with choose().
class InitialOperationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name is static state that outlives one fixture, so only the first test to run sets
        // it. The expected window titles begin with it.
        if (!AppInfo::isProductNameSet()) AppInfo::setProductName(QStringLiteral("Korvane Ostrel"));
        // The tests compare titles and messages literally, so the language is fixed before any
        // widget is built.
        LocaleSettings::instance().useLocale(AppLocale::en);
        AppWidget::Setup setup;
        // The preferences lie in this test's own folder, so nothing saved by one test or by the
        // user reaches another.
        setup.preferenceFile = dir.filePath(QStringLiteral("preferences.kop"));
        frame = new AppWidget(&messenger, std::move(setup));
        // The window takes ownership of the shell here; frame is only a shortcut to it.
        window.setCentralWidget(frame);
        window.resize(1280, 720);
        window.show();
    }

    void TearDown() override {
        // takeCentralWidget hands the ownership back, so this is the one delete. Done here, the
        // messenger is still alive while the shell goes away and while the events it left behind
        // are processed.
        delete window.takeCentralWidget();
        shelltest::spinEvents();
    }

    RootPage& root() { return frame->rootPage(); }

    // Chooses the operation in the operation dialog.
    void choose(const WidgetKey& operation) {
        // A failed ASSERT leaves only this helper; the calling test runs on and fails at its next
        // wait.
        QDialog* dialog = shelltest::waitForDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), QStringLiteral("operationSelectDialog"));
        // A key's text is the object name of its widget, so findChild can look the button up by
        // it.
        dialog->findChild<QRadioButton*>(operation.value())->click();
        dialog->findChild<QPushButton*>(WidgetTestKeys::initialOperation().ok().value())->click();
    }

    bool settledIn(ViewMode mode) {
        return shelltest::runUntil([&] {
            // Both conditions count: a page still being switched is not settled, even when the
            // notifier already names the wanted mode. If the wait runs out, the caller gets false.
            return !root().contentView().isSwitching() &&
                   root().sharedState().contentViewNotifier().currentViewMode() == mode;
        });
    }

    std::optional<qor::ParameterValue> measMode() {
        return root().editState().parameterPage().editValue("meas_mode");
    }

    // Writes a project of the given model into the temporary folder and returns its path, ready to
    // be used as host.dialogAnswer. The information records come from the model's own plugin, so
    // the file names a model the program knows.
    QString writeProject(const QString& name, const std::string& model, const std::string& settings,
                         const std::string& areas = {}) {
        const auto plugin = PluginFactory::make(std::string_view(model));
        const qor::VntInformation information(plugin->information().records());
        const InitialOperationLines lines(settings);
        const InitialOperationLines areaLines(areas);
        // The sections hold addresses of lines and areaLines, so both must live until contents()
        // has returned.
        qor::GetPlom::Sections sections{{qor::PlomTags::settings, &lines}};
        // Without areas the section is left out altogether rather than written empty.
        if (!areas.empty()) sections.push_back({qor::PlomTags::areas, &areaLines});
        const QString text = QString::fromStdString(
            qor::GetPlom::contents("Korvane Ostrel", "1.0", "1", false, information, sections));
        // waitFor runs the event loop until the write has ended, so the file exists before its
        // path is handed out. EXPECT is used because ASSERT cannot return from a function with a
        // result.
        EXPECT_TRUE(QCoro::waitFor(hardware.write(host.path(name), text)));
        return host.path(name);
    }

    QTemporaryDir dir;
    // Declared before host, hardware and frame, which are all given this messenger: members are
    // built in this order and destroyed in reverse, so it outlives them.
    engine::Messenger messenger;
    TempFolderHost host{messenger};
    HardwareAccessor hardware{&messenger};
    QMainWindow window;
    AppWidget* frame = nullptr;
};

}  // namespace

TEST_F(InitialOperationTest, NewProjectInstallsTheChosenModelAndOpensTheAreaEditorOnDefaults) {
    choose(WidgetTestKeys::initialOperation().createNewProject());
    ModelSelectDialog* models = nullptr;
    ASSERT_TRUE(shelltest::runUntil([&] {
        // The operation dialog may still be the one found at first. The cast turns it into null
        // and the loop asks again until the model dialog is up.
        models = qobject_cast<ModelSelectDialog*>(shelltest::waitForDialog(50));
        return models != nullptr;
    }));
    const int index = models->modelBox()->findText(QStringLiteral("KRX-62TBM"));
    // findText gives -1 for a missing entry, and setting that index would merely clear the
    // selection.
    ASSERT_GE(index, 0);
    models->modelBox()->setCurrentIndex(index);
    models->okButton()->click();

    ASSERT_TRUE(settledIn(ViewMode::areaEditor));
    EXPECT_TRUE(shelltest::waitForNoDialog());
    RootEditState& edit = root().editState();
    ASSERT_NE(root().sharedState().rootPageNotifier().sensorModel(), nullptr);
    EXPECT_EQ(edit.selectedModel()->information().modelName(), "KRX-62TBM");
    EXPECT_EQ(root().sensorState().sensorInformationNotifier().value()->productName(), "KRX-62TBM");
    // No file has set this value: 1 is what a new project starts with. The opened projects below
    // write 0, so the two sources can be told apart.
    EXPECT_EQ(measMode(), std::optional<qor::ParameterValue>(std::int64_t{1}));
    EXPECT_GT(edit.areaModel().slotCount(), 0);
    // Slots are present and still count as default, so the model was filled from defaults and not
    // left empty.
    EXPECT_TRUE(edit.areaModel().isDefault());
    EXPECT_FALSE(edit.parameterPage().isEdited());
    // The title ends in a space because no project file is named; an opened project puts its name
    // in brackets after that space.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvane Ostrel - Area Edit Mode "));

    // The parameter modes show their real pages over these states.
    root().sharedState().rootPageNotifier().setViewMode(ViewMode::sensorParameter);
    ASSERT_TRUE(settledIn(ViewMode::sensorParameter));
    EXPECT_NE(qobject_cast<ParameterPage*>(root().contentView().currentPage()), nullptr);
    shelltest::grabIfAsked(&window, QStringLiteral("new_project_sensor_parameters"));
    root().sharedState().rootPageNotifier().setViewMode(ViewMode::regionParameter);
    ASSERT_TRUE(settledIn(ViewMode::regionParameter));
    EXPECT_NE(qobject_cast<RegionParameterModePage*>(root().contentView().currentPage()), nullptr);
    shelltest::grabIfAsked(&window, QStringLiteral("new_project_region_parameters"));
}

namespace {

// What the canvases show of the sensor: how many there are, the reach the background
// is drawn for (field of view in degrees, maximum and area range in mm) and the range
// the rulers label.
struct ShownSensor {
    int canvases = 0;
    int fieldOfView = 0;
    int maxRange = 0;
    int areaRange = 0;
    std::optional<int> rulerRange;
    // Compares all five values, so a single EXPECT_EQ covers the whole picture.
    bool operator==(const ShownSensor&) const = default;
};

// The test library prints both sides with this when a comparison fails; a missing ruler range
// shows as -1.
std::ostream& operator<<(std::ostream& out, const ShownSensor& s) {
    return out << s.canvases << " canvases, " << s.fieldOfView << " deg, " << s.maxRange << " mm, area "
               << s.areaRange << " mm, rulers " << s.rulerRange.value_or(-1) << " mm";
}

// Read once the first canvas's background has been drawn for the current values.
ShownSensor shownSensor(RootPage& root) {
    MultiMeasurementCanvasController& canvases = root.canvasController();
    const auto& first = *canvases.canvases().front()->backgroundPaintController();
    // The result of the wait is not used: if the background is never drawn for the new range, the
    // old ruler range is returned and the caller's comparison shows it.
    shelltest::runUntil([&] { return first.gridMaxRange() == canvas::CanvasGeometryValues::maxRange(); }, 2000);
    const auto sweep = first.fieldOfViewSector() ? first.fieldOfViewSector()->sweepAngle : 0.0;
    // The sweep is in radians and is rounded, not cut: 1.74533 * 180 / pi is about 100.0002, and a
    // value just below, such as 99.9999, still gives 100 instead of 99.
    return {canvases.canvasCount(), static_cast<int>(std::lround(sweep * 180 / std::numbers::pi)),
            canvas::CanvasGeometryValues::maxRange(), canvas::CanvasGeometryValues::areaRange(),
            first.gridMaxRange()};
}

}  // namespace

// A new project draws the chosen model as opening a project of that model does: its
// field of view, its ranges and one canvas per layer, not the view the program
// started with.
TEST_F(InitialOperationTest, NewProjectShowsTheChosenModelOnTheCanvasesAsAnOpenedProjectOfItDoes) {
    choose(WidgetTestKeys::initialOperation().createNewProject());
    ModelSelectDialog* models = nullptr;
    ASSERT_TRUE(shelltest::runUntil([&] {
        models = qobject_cast<ModelSelectDialog*>(shelltest::waitForDialog(50));
        return models != nullptr;
    }));
    models->modelBox()->setCurrentIndex(models->modelBox()->findText(QStringLiteral("KRX-62TBN")));
    models->okButton()->click();
    ASSERT_TRUE(settledIn(ViewMode::areaEditor));
    const ShownSensor afterNew = shownSensor(root());
    // The rulers follow the maximum range of 30000 mm, not the area range of 10000 mm.
    EXPECT_EQ(afterNew, (ShownSensor{3, 100, 30000, 10000, 30000}));

    host.dialogAnswer = writeProject(QStringLiteral("same_model.plom"), "KRX-62TBN", "meas_mode=0\n");
    // The task is kept and the event loop is run until it is ready; the answer for the file dialog
    // has to be set before this call.
    auto opened = root().editState().fileActions().open(&root());
    ASSERT_TRUE(shelltest::runUntil([&] { return opened.isReady(); }));
    // Checked before the comparison: had the opening failed, the canvases would still show the new
    // project and the last line would pass without proving anything.
    ASSERT_EQ(root().editState().plomNotifier().plomFileName(), QStringLiteral("same_model.plom"));
    EXPECT_EQ(shownSensor(root()), afterNew);
}

TEST_F(InitialOperationTest, OpenedProjectFileFillsTheParameterPageAndNamesTheWindow) {
    // The answer must be in place before choose(), since confirming the operation is what asks for
    // the file.
    host.dialogAnswer = writeProject(QStringLiteral("line3.plom"), "KRX-62TBN", "meas_mode=0\n");
    choose(WidgetTestKeys::initialOperation().openProject());

    ASSERT_TRUE(settledIn(ViewMode::areaEditor));
    EXPECT_EQ(root().editState().selectedModel()->information().modelName(), "KRX-62TBN");
    EXPECT_EQ(measMode(), std::optional<qor::ParameterValue>(std::int64_t{0}));
    EXPECT_FALSE(root().sharedState().rootPageNotifier().editDiscardFlag());
    EXPECT_EQ(root().editState().plomNotifier().plomFileName(), QStringLiteral("line3.plom"));
    // The title is waited for, as it may follow later than the page; on failure the actual title
    // is printed.
    EXPECT_TRUE(shelltest::runUntil(
        [&] { return window.windowTitle() == QStringLiteral("Korvane Ostrel - Area Edit Mode (line3.plom)"); }))
        << window.windowTitle().toStdString();
}

// A project holding more areas than a sensor can hold, chosen in the operation dialog, is
// warned about as Open from the tool bar warns: the area page and how many areas were left
// out, on the screen and once.
TEST_F(InitialOperationTest, AProjectWithMoreAreasThanASensorHoldsIsWarnedAboutAsOpenDoes) {
    const int most = qor::VntInformation::mostAreas();
    std::string areas;
    // Areas are numbered from 0 to most + 2, so exactly three lie past the limit, the 3 that the
    // warning names.
    for (int area = 0; area < most + 3; ++area) {
        areas += "Area=" + std::to_string(area) + "\nLayer=0\n" +
                 "Type=3:Id=0:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0:Points=0,0|100,0|100,100\n\n";
    }
    host.dialogAnswer = writeProject(QStringLiteral("many.plom"), "KRX-62TBN", "meas_mode=0\n", areas);
    choose(WidgetTestKeys::initialOperation().openProject());

    QDialog* warning = nullptr;
    ASSERT_TRUE(shelltest::runUntil([&] {
        warning = shelltest::waitForDialog(50);
        return warning && warning->objectName() != QStringLiteral("operationSelectDialog");
    }));
    // messageLines joins the lines of the dialog with "|", so one comparison checks their texts
    // and their order.
    EXPECT_EQ(shelltest::messageLines(warning).toStdString(),
              QStringLiteral("Some settings are not compatible, please check the following settings.|"
                             "- Area Settings|"
                             "3 areas past the first %1 were left out: the sensor holds no more.")
                  .arg(most)
                  .toStdString());
    ASSERT_NE(warning->findChild<QPushButton*>(), nullptr);
    warning->findChild<QPushButton*>()->click();

    // The opening ends in the area editor with no second dialog.
    ASSERT_TRUE(settledIn(ViewMode::areaEditor));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(root().editState().plomNotifier().plomFileName(), QStringLiteral("many.plom"));
    const LayerDrawRecordNotifier& kept = root().editState().areaModel();
    // Slots are counted per area and layer: with three layers, 3 * most slots divided by 3 give
    // most. The lower bound of 1 avoids a division by zero when there are no layers.
    EXPECT_EQ(kept.slotCount() / std::max(kept.layerCount(), 1), most);
}

TEST_F(InitialOperationTest, AProjectThatCannotBeReadReturnsToTheOperationDialogWithoutAPath) {
    // This name is never written to the folder, so the reading fails.
    host.dialogAnswer = host.path(QStringLiteral("missing.plom"));
    choose(WidgetTestKeys::initialOperation().openProject());
    QDialog* notice = nullptr;
    ASSERT_TRUE(shelltest::runUntil([&] {
        notice = shelltest::waitForDialog(50);
        return notice && notice->objectName() != QStringLiteral("operationSelectDialog");
    }));
    EXPECT_EQ(shelltest::messageLines(notice), QStringLiteral("The file does not exist."));
    ASSERT_NE(notice->findChild<QPushButton*>(), nullptr);
    notice->findChild<QPushButton*>()->click();
    QDialog* again = shelltest::waitForDialog();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->objectName(), QStringLiteral("operationSelectDialog"));
    EXPECT_TRUE(root().editState().plomNotifier().plomFilePath().isEmpty());
    // The failed opening installs no model, so the dialog that comes back starts from the same
    // state as at first.
    EXPECT_EQ(root().sharedState().rootPageNotifier().sensorModel(), nullptr);
}

TEST_F(InitialOperationTest, TheRecordActionOpensTheLoggingSettingsAndACancelLeavesNoRecording) {
    RootRecordingState& recording = root().recordingState();
    // A QPointer turns null if the page is destroyed while the task is still waiting.
    const QPointer<QWidget> context(&root());
    auto task = root().editState().fileActions().startLogging(context);
    ASSERT_TRUE(shelltest::runUntil([&] { return recording.settingsDialog().isOpen(); }));
    EXPECT_TRUE(recording.recorder().displayedSettingDialog());
    recording.settingsDialog().close();
    // Closing comes first, then the wait, so the flags below are read after the action has run to
    // its end.
    QCoro::waitFor(task);
    EXPECT_FALSE(recording.notifier().isRecording());
    EXPECT_FALSE(recording.recorder().displayedSettingDialog());
}
