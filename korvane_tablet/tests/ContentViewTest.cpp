/*
 * Checks the mode switch of the content view, first as bare logic and then inside a real window.
 * The logic tests await updateView against a fake sensor, canvas and file service that writes each
 * step into one list of strings, and compare that list whole, so a missing, extra or reordered
 * step fails. The window tests drive the same notifiers and queue close requests, then answer the
 * dialogs that open. Both groups share one fixture, whose listener adds the recorded mode to the
 * list; the window group clears the list after its first switch so that a test sees only its own
 * calls.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTask>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWindow>

#include <functional>

#include "Page/Main/AppInfo.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/ContentViewKey.h"
#include "Page/Main/ContentView/ContentViewLogic.h"
#include "Page/Main/ContentView/ContentViewNotifier.h"
#include "Page/Main/ContentView/ModePlaceholderPage.h"
#include "Page/Main/RootPageNotifier.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Main/ViewModeExtension.h"
#include "Page/Main/WindowCloseItem.h"
#include "Page/Main/WindowManager.h"
#include "Page/Preference/SharedPreferencesProvider.h"
#include "i18n/LocaleSettings.h"
#include "support/FakeContentViewServices.h"
#include "support/ShellTestSupport.h"

using namespace app;
using app::test::FakeContentViewServices;

namespace {

// Holds what a ContentViewLogic or ContentView is built from. Members are destroyed in reverse
// order, so the subscription goes before the notifier and the list its callback uses, and the
// preferences go before the temporary directory their file lies in.
class ContentViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The product name is set for the whole process and starts the window titles compared
        // below; the check keeps later tests from setting it a second time.
        if (!AppInfo::isProductNameSet()) AppInfo::setProductName(QStringLiteral("Korvane Ostrel"));
        // The locale is a process-wide singleton, so the old one is kept for TearDown. The texts
        // compared in the tests are English unless a test switches the locale itself.
        _previousLocale = LocaleSettings::instance().currentLocale();
        LocaleSettings::instance().useLocale(AppLocale::en);
        preferences = std::make_unique<SharedPreferencesProvider>(dir.filePath(QStringLiteral("prefs.kop")));
        // The shown mode joins the recorded calls, so the order of every step shows.
        recorded = contentView.listen([this] {
            services.calls << QStringLiteral("recorded(%1)").arg(ViewModeExtension::toString(contentView.currentViewMode()));
        });
    }
    void TearDown() override { LocaleSettings::instance().useLocale(_previousLocale); }

    QTemporaryDir dir;
    std::unique_ptr<SharedPreferencesProvider> preferences;
    RootPageNotifier root;
    ContentViewNotifier contentView;
    FakeContentViewServices services;
    qor::Subscription recorded;

private:
    AppLocale _previousLocale = AppLocale::en;
};

using ContentViewLogicTest = ContentViewFixture;

// One row of the switch table. An empty setup leaves the fake as constructed; expected is the
// complete call list in order, ending with the recorded mode.
struct SwitchCase {
    const char* name;
    std::function<void(FakeContentViewServices&, RootPageNotifier&)> setup;
    ViewMode shown;
    ViewMode requested;
    QStringList expected;
};

}  // namespace

TEST_F(ContentViewLogicTest, EachSwitchRunsItsSideEffectsInOrder) {
    // Builds a setup for a connected sensor in the given state. The inner lambda copies the state
    // because it runs long after connectedIn has returned.
    const auto connectedIn = [](qor::SensorState state) {
        return [state](FakeContentViewServices& s, RootPageNotifier&) {
            s.connected = true;
            s.state = state;
        };
    };
    // Each list starts with the acquisition layer and ends with the recorded mode; what lies
    // between depends on the pair of modes, the connection, the sensor state, the comm type and
    // pausing. A new side effect in a switch has to be added here at its exact place.
    const std::vector<SwitchCase> cases = {
        {"first build: monitor to monitor, no sensor", {}, ViewMode::monitor, ViewMode::monitor,
         {"setCurrentAcquisitionLayerId(lan,0)", "setCanvasCurrentLayerId(0)", "recorded(ViewMode.monitor)"}},
        {"leaving the simulation ends it first", connectedIn(qor::SensorState::protectionMode),
         ViewMode::ioSimulation, ViewMode::monitor,
         {"setCurrentAcquisitionLayerId(lan,0)", "endSimulation(restart)", "setCanvasCurrentLayerId(0)",
          "recorded(ViewMode.monitor)"}},
        {"leaving the simulation while pausing keeps the acquisition stopped",
         [](FakeContentViewServices& s, RootPageNotifier& r) {
             // Same pair of modes as the row before, but pausing turns endSimulation(restart) into
             // endSimulation(keep); the other calls stay the same.
             s.connected = true;
             r.setIsPausing(true);
         },
         ViewMode::ioSimulation, ViewMode::monitor,
         {"setCurrentAcquisitionLayerId(lan,0)", "endSimulation(keep)", "setCanvasCurrentLayerId(0)",
          "recorded(ViewMode.monitor)"}},
        {"entering the area editor restarts in no-protection mode",
         [](FakeContentViewServices& s, RootPageNotifier&) {
             // The area and layer ids differ from each other and from zero, so a swapped or
             // defaulted id shows in the list: area 3 has to reach setCanvasCurrentAreaId and
             // layer 2 both layer calls.
             s.connected = true;
             s.areaId = 3;
             s.layerId = 2;
         },
         ViewMode::monitor, ViewMode::areaEditor,
         {"setCurrentAcquisitionLayerId(lan,2)", "startAcquisition", "setVisibleSubPlot(off)",
          "setCanvasCurrentAreaId(3)", "setCanvasCurrentLayerId(2)", "repaintAllPreviews",
          "recorded(ViewMode.areaEditor)"}},
        {"entering an editor while pausing only changes the protection mode",
         [](FakeContentViewServices& s, RootPageNotifier& r) {
             // While pausing, changeProtectionMode(off) takes the place of the startAcquisition
             // that the row before expects. The canvas steps after it are those of the area
             // editor, here with ids 0.
             s.connected = true;
             r.setIsPausing(true);
         },
         ViewMode::monitor, ViewMode::refAreaEditor,
         {"setCurrentAcquisitionLayerId(lan,0)", "changeProtectionMode(off)", "setVisibleSubPlot(off)",
          "setCanvasCurrentAreaId(0)", "setCanvasCurrentLayerId(0)", "repaintAllPreviews",
          "recorded(ViewMode.refAreaEditor)"}},
        {"options to monitor over Bluetooth in step restarts the acquisition",
         [](FakeContentViewServices& s, RootPageNotifier& r) {
             // Bluetooth changes two things against the Ethernet row that follows: the layer call
             // carries bt instead of lan, and the acquisition is started although the monitor is
             // only entered from the options.
             s.connected = true;
             r.setCommType(qor::CommType::bluetooth);
         },
         ViewMode::options, ViewMode::monitor,
         {"setCurrentAcquisitionLayerId(bt,0)", "startAcquisition", "setCanvasCurrentLayerId(0)",
          "recorded(ViewMode.monitor)"}},
        {"options to monitor over Ethernet in step does nothing to the sensor",
         connectedIn(qor::SensorState::protectionMode), ViewMode::options, ViewMode::monitor,
         {"setCurrentAcquisitionLayerId(lan,0)", "setCanvasCurrentLayerId(0)", "recorded(ViewMode.monitor)"}},
        {"options keep the sensor's mode", connectedIn(qor::SensorState::noProtectionMode), ViewMode::areaEditor,
         ViewMode::options, {"setCurrentAcquisitionLayerId(lan,0)", "recorded(ViewMode.options)"}},
        {"layer mode 2 shows canvas 1 in the monitor",
         [](FakeContentViewServices& s, RootPageNotifier&) { s.sensorLayerMode = 2; }, ViewMode::areaEditor,
         ViewMode::monitor,
         {"setCurrentAcquisitionLayerId(lan,0)", "setDisplayedCanvasIndex(1)", "setCanvasCurrentLayerId(1)",
          "recorded(ViewMode.monitor)"}},
        {"a sensor in error gets no simulation end and no protection switch",
         connectedIn(qor::SensorState::error), ViewMode::ioSimulation, ViewMode::monitor,
         {"setCurrentAcquisitionLayerId(lan,0)", "setCanvasCurrentLayerId(0)", "clearAllMeasurement",
          "recorded(ViewMode.monitor)"}},
        {"region parameters repaint the previews", connectedIn(qor::SensorState::noProtectionMode),
         ViewMode::areaEditor, ViewMode::regionParameter,
         {"setCurrentAcquisitionLayerId(lan,0)", "repaintAllPreviews", "recorded(ViewMode.regionParameter)"}},
        {"sensor parameters apply no canvas settings", {}, ViewMode::monitor, ViewMode::sensorParameter,
         {"setCurrentAcquisitionLayerId(lan,0)", "recorded(ViewMode.sensorParameter)"}},
    };
    // The notifiers live through all rows, while the fake and the logic are made anew for each.
    // Whatever a setup changes in root therefore has to be reset at the top of the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeContentViewServices fake;
        // This listener writes into the fake of the current row and, being declared after it, is
        // released first. The first three rows all end in the monitor and all expect a recorded
        // entry, so recording the same mode twice has to notify twice.
        const qor::Subscription recordedHere = contentView.listen([&] {
            fake.calls << QStringLiteral("recorded(%1)").arg(ViewModeExtension::toString(contentView.currentViewMode()));
        });
        // The fixture's own listener writes into services, which this test never compares, so it
        // is dropped here and only recordedHere records.
        recorded.reset();
        // These defaults have to come before the setup: the other way round they would undo the
        // pausing or Bluetooth that a row asks for.
        root.setIsPausing(false);
        root.setCommType(qor::CommType::ethernet);
        if (c.setup) c.setup(fake, root);
        root.setViewMode(c.requested);
        ContentViewLogic logic(root, contentView, fake, *preferences);
        QWidget screen;
        // waitFor runs an event loop until the coroutine is done, so the list is complete when it
        // is compared and the updating flag has to be down again.
        QCoro::waitFor(logic.updateView(QPointer<QWidget>(&screen), c.shown, c.requested));
        EXPECT_EQ(fake.calls, c.expected);
        EXPECT_FALSE(logic.updating().value());
    }
}

TEST_F(ContentViewLogicTest, DistanceOnlyFollowsThePreferenceInTheMonitor) {
    // The write is awaited before the logic runs, so the switch reads the new value. With the
    // preference left alone, no row of the table above contains setDistanceOnly; here it comes
    // after the canvas layer and before the recorded mode.
    ASSERT_TRUE(QCoro::waitFor(preferences->useGR().setValue(true)));
    ContentViewLogic logic(root, contentView, services, *preferences);
    QWidget screen;
    QCoro::waitFor(logic.updateView(QPointer<QWidget>(&screen), ViewMode::options, ViewMode::monitor));
    EXPECT_EQ(services.calls, (QStringList{"setCurrentAcquisitionLayerId(lan,0)", "setCanvasCurrentLayerId(0)",
                                           "setDistanceOnly(on)", "recorded(ViewMode.monitor)"}));
}

TEST_F(ContentViewLogicTest, AFailedEndOfSimulationReportsDisconnectsAndRecordsMonitor) {
    services.connected = true;
    // Makes endSimulation fail. The switch asks for the area editor but has to end in the monitor,
    // with the connection dropped on the way.
    services.simulationEnds = false;
    root.setViewMode(ViewMode::areaEditor);
    ContentViewLogic logic(root, contentView, services, *preferences);
    QWidget screen;
    screen.resize(800, 600);
    screen.show();
    // The task is kept and not awaited yet: it stops at the error dialog, and a waitFor here would
    // never return because the button is pressed further down in this same function.
    auto task = logic.updateView(QPointer<QWidget>(&screen), ViewMode::ioSimulation, ViewMode::areaEditor);
    QDialog* error = shelltest::waitForDialog();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(shelltest::messageLines(error),
              QStringLiteral("Failed to stop the simulation.|Disconnecting the communication with sensor."));
    // With the dialog still open the list ends at endSimulation, which proves that disconnect
    // waits until the user has closed the message.
    EXPECT_EQ(services.calls.last(), QStringLiteral("endSimulation(restart)"));
    ASSERT_TRUE(shelltest::pressButton(error, QStringLiteral("Close")));
    // Awaits the rest of the switch, which goes on once the dialog is closed.
    QCoro::waitFor(task);
    // Disconnected: no protection switch; the canvases get the monitor's settings.
    EXPECT_EQ(services.calls, (QStringList{"setCurrentAcquisitionLayerId(lan,0)", "endSimulation(restart)",
                                           "disconnect", "setCanvasCurrentLayerId(0)",
                                           "recorded(ViewMode.monitor)"}));
}

TEST_F(ContentViewLogicTest, AGoneScreenStillRecordsTheShownMode) {
    // Connected and in protection mode, the area editor would normally need sensor and canvas
    // steps. The null screen pointer passed below cuts them all out, and only the layer call and
    // the recorded mode remain.
    services.connected = true;
    services.state = qor::SensorState::protectionMode;
    root.setViewMode(ViewMode::areaEditor);
    ContentViewLogic logic(root, contentView, services, *preferences);
    QCoro::waitFor(logic.updateView(QPointer<QWidget>(), ViewMode::monitor, ViewMode::areaEditor));
    EXPECT_EQ(services.calls,
              (QStringList{"setCurrentAcquisitionLayerId(lan,0)", "recorded(ViewMode.areaEditor)"}));
}

TEST_F(ContentViewLogicTest, TheTitleNamesTheModeAndTheProjectFile) {
    // Without a project file the title ends in a space after the mode name; with one, the name
    // follows that space in parentheses. The window tests below compare titles with the same
    // trailing space.
    EXPECT_EQ(ContentViewLogic::appHeader(QString(), ViewMode::areaEditor),
              QStringLiteral("Korvane Ostrel - Area Edit Mode "));
    EXPECT_EQ(ContentViewLogic::appHeader(QStringLiteral("line 3.plom"), ViewMode::options),
              QStringLiteral("Korvane Ostrel - Option Mode (line 3.plom)"));
    // Only the mode name is translated, the product name stays. TearDown puts the previous locale
    // back for the tests that follow.
    LocaleSettings::instance().useLocale(AppLocale::ja);
    EXPECT_EQ(ContentViewLogic::appHeader(QString(), ViewMode::areaEditor),
              QString::fromUtf8("Korvane Ostrel - エリア編集モード "));
}

// --- the content view in a window ---------------------------------------------------------

namespace {

// Puts a ContentView into a shown main window. The window owns frame through setCentralWidget, so
// nothing here deletes it. These members are destroyed before those of the base fixture, so the
// widgets go while the notifiers, services and preferences they were given still exist.
class ContentViewWidgetTest : public ContentViewFixture {
protected:
    void SetUp() override {
        // Has to run first: it creates the preferences that are dereferenced for the ContentView
        // below.
        ContentViewFixture::SetUp();
        window.resize(1280, 720);
        frame = new QWidget;
        manager = new WindowManager(frame);
        view = new ContentView(root, contentView, services, *preferences, *manager, frame);
        window.setCentralWidget(frame);
        window.show();
        // start sets off the first switch, which ends later in the event loop. Waiting for it and
        // then clearing the list keeps its calls out of the tests' expectations.
        view->start();
        ASSERT_TRUE(shelltest::runUntil([this] { return !view->isSwitching(); }));
        services.calls.clear();
    }

    QString pageName() const { return view->currentPage()->objectName(); }
    // Requests a close of the program's window as its frame's close button does.
    void requestClose() { QMetaObject::invokeMethod(&window, "close", Qt::QueuedConnection); }

    QMainWindow window;
    QWidget* frame = nullptr;
    WindowManager* manager = nullptr;
    ContentView* view = nullptr;
};

}  // namespace

TEST_F(ContentViewWidgetTest, EveryModeShowsItsPageAndTitle) {
    EXPECT_EQ(pageName(), ContentViewKey::page(ViewMode::monitor));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvane Ostrel - Monitor Mode "));
    for (ViewMode mode : kAllViewModes) {
        SCOPED_TRACE(ViewModeExtension::toString(mode).toStdString());
        root.setViewMode(mode);
        // Both conditions are needed, since not switching alone is also true of a view that still
        // rests on the old mode. For the mode already shown they hold at once.
        ASSERT_TRUE(shelltest::runUntil([&] { return !view->isSwitching() && contentView.currentViewMode() == mode; }));
        EXPECT_EQ(pageName(), ContentViewKey::page(mode));
        auto* page = qobject_cast<ModePlaceholderPage*>(view->currentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->titleText(), ViewModeExtension::name(mode));
        EXPECT_EQ(window.windowTitle(), ContentViewLogic::appHeader(QString(), mode));
        // mid(9) cuts off the nine characters of "ViewMode.", so ViewMode.monitor gives the image
        // name mode_monitor.
        shelltest::grabIfAsked(&window, QStringLiteral("mode_") + ViewModeExtension::toString(mode).mid(9));
    }
    // Asking for the shown mode again starts no second switch.
    services.calls.clear();
    root.setViewMode(contentView.currentViewMode());
    shelltest::spinEvents();
    // In the switch table each switch begins with this call, so its absence shows that no switch
    // was started.
    EXPECT_TRUE(services.calls.filter(QStringLiteral("setCurrentAcquisitionLayerId")).isEmpty());
}

// A switch that fails unexpectedly is shown in the error dialog and leaves the window as it
// was: the page and the asked mode of before, no progress, nothing under way; asking for the
// failed mode again then switches to it.
TEST_F(ContentViewWidgetTest, ASwitchThatFailsLeavesTheShownModeAndCanBeAskedForAgain) {
    // Looks the dialog up afresh on each call, so no pointer is kept past its closing. Both
    // returns have to be of type QDialog* for the lambda's return type to be deduced, hence the
    // cast of nullptr.
    const auto errorDialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == UnhandledError::dialogKey()) return qobject_cast<QDialog*>(w);
        }
        return static_cast<QDialog*>(nullptr);
    };
    // Makes the canvas step of the next switch fail, after the mode has already been asked for in
    // root.
    services.canvasSetUpFails = true;
    root.setViewMode(ViewMode::areaEditor);
    ASSERT_TRUE(shelltest::runUntil([&] { return errorDialog() != nullptr; }, 60000));
    QStringList lines;
    for (const QLabel* label : errorDialog()->findChildren<QLabel*>(QStringLiteral("messageLine"))) lines << label->text();
    EXPECT_TRUE(lines.contains(QStringLiteral("the canvas could not be set up"))) << lines.join('|').toStdString();
    errorDialog()->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(shelltest::runUntil([] { return !UnhandledError::isShowing(); }, 60000));
    EXPECT_FALSE(view->isSwitching());
    EXPECT_FALSE(view->logic().updating().value());
    // root was set to the area editor above, so the failed switch has to put it back. Otherwise
    // root would name a mode that is not shown, and the second request below would not change its
    // value.
    EXPECT_EQ(root.viewMode(), ViewMode::monitor);
    EXPECT_EQ(pageName(), ContentViewKey::page(ViewMode::monitor));

    services.canvasSetUpFails = false;
    root.setViewMode(ViewMode::areaEditor);
    ASSERT_TRUE(shelltest::runUntil(
        [&] { return !view->isSwitching() && contentView.currentViewMode() == ViewMode::areaEditor; }, 60000));
    EXPECT_EQ(pageName(), ContentViewKey::page(ViewMode::areaEditor));
    EXPECT_FALSE(view->logic().updating().value());
}

TEST_F(ContentViewWidgetTest, TheTitleFollowsTheProjectFile) {
    services.fileName = QStringLiteral("plant.plom");
    // Setting the field tells nobody; the view learns of the new name through this notification.
    // The title is compared right after it without running events, so it has to be updated within
    // the notify call.
    services.fileNameChanged.notify();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvane Ostrel - Monitor Mode (plant.plom)"));
}

TEST_F(ContentViewWidgetTest, WritingGreysTheCloseItemOfTheProgramsOwnWindow) {
    QWidget other;
    other.resize(200, 200);
    other.show();
    // The other window is activated last, so a lookup by active window would grey the wrong one.
    // The anchor set below is frame, and the window that holds it is the one meant.
    other.activateWindow();
    root.setWindowAnchor(frame);
    root.setIsWritingToSensor(true);
    EXPECT_FALSE(WindowCloseItem::isEnabled(&window));
    EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(WindowCloseItem::isEnabled(&other));
    // A close asked meanwhile (the window manager's) waits for the write to end.
    requestClose();
    shelltest::spinEvents(10);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(shelltest::waitForDialog(100), nullptr);

    // Ending the write both enables the close item again and releases the held close. Nothing is
    // edited or being recorded here, so the window goes without a question.
    root.setIsWritingToSensor(false);
    EXPECT_TRUE(WindowCloseItem::isEnabled(&window));
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(shelltest::runUntil([this] { return !window.isVisible(); })) << "the close was taken up after the write";
}

// The close asked during a write is taken up with its usual question once the write has
// ended: the window stays when the user answers no, and a later close asks again.
TEST_F(ContentViewWidgetTest, ACloseDuringAWriteAsksItsQuestionOnceTheWriteHasEnded) {
    root.setWindowAnchor(frame);
    // Index 0 is listed in the question as "- Area Settings"; the tests below use 2 for "- Region
    // Settings" and 3 for "- Sensor Settings".
    services.edited[0] = true;
    root.setIsWritingToSensor(true);
    // Two closes are queued on purpose: they have to merge into one question, which the 300 ms
    // wait after Cancel confirms.
    requestClose();
    requestClose();
    EXPECT_EQ(shelltest::waitForDialog(100), nullptr) << "no question while the write runs";
    root.setIsWritingToSensor(false);
    QDialog* confirm = shelltest::waitForDialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(shelltest::messageLines(confirm).contains(QStringLiteral("- Area Settings")));
    ASSERT_TRUE(shelltest::pressButton(confirm, QStringLiteral("Cancel")));
    ASSERT_TRUE(shelltest::waitForNoDialog());
    EXPECT_EQ(shelltest::waitForDialog(300), nullptr) << "one question for the closes asked during the write";
    EXPECT_TRUE(window.isVisible());
    // Cancel settles only the close that was held. The pages are still edited, so a new close has
    // to ask again.
    requestClose();
    confirm = shelltest::waitForDialog();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(shelltest::pressButton(confirm, QStringLiteral("Close")));
    EXPECT_TRUE(shelltest::runUntil([this] { return !window.isVisible(); }));
}

// A close during a recording asks about the recording, then about the edited pages; the
// recording ends only once both let the window go, and No or Cancel on either leaves it
// running.
TEST_F(ContentViewWidgetTest, ACloseDuringARecordingAsksAboutItAndTheEditedPagesBeforeEndingIt) {
    // The passes share one window, so the case that closes it has to stay last; a case added after
    // it would have no window to close.
    const struct {
        const char* name;
        const char* onRecording;
        const char* onEdits;  // null: not asked
        bool closes;
    } cases[] = {
        {"no to the recording", "No", nullptr, false},
        {"cancel on the edits", "Yes", "Cancel", false},
        {"close without saving", "Yes", "Close", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Logging, the edited page and the call list are set anew in each pass, so a case does not
        // depend on what the answers before it left behind.
        services.logging = true;
        services.edited[2] = true;
        services.calls.clear();
        requestClose();
        QDialog* question = shelltest::waitForDialog();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(shelltest::messageLines(question),
                  QStringLiteral("Do you want to stop saving logs and exit the application?"));
        ASSERT_TRUE(shelltest::pressButton(question, QString::fromUtf8(c.onRecording)));
        if (c.onEdits) {
            QDialog* edits = shelltest::waitForDialog();
            ASSERT_NE(edits, nullptr);
            EXPECT_EQ(shelltest::messageLines(edits),
                      QStringLiteral("The application is quitting.|The following sections are changed.|"
                                     "- Region Settings|\nDo you want to save your changes?"));
            ASSERT_TRUE(shelltest::pressButton(edits, QString::fromUtf8(c.onEdits)));
        }
        if (c.closes) {
            EXPECT_TRUE(shelltest::runUntil([this] { return !window.isVisible(); }));
            // Closing without saving ends the recording and calls no save, so leaveLogging is the
            // only entry.
            EXPECT_EQ(services.calls, QStringList{"leaveLogging"});
        } else {
            ASSERT_TRUE(shelltest::waitForNoDialog());
            // Runs more events before the check, so that a late close or a late end of the
            // recording would still be caught.
            shelltest::spinEvents(10);
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(services.logging) << "the recording goes on";
            EXPECT_TRUE(services.calls.isEmpty()) << services.calls.join(',').toStdString();
        }
    }
}

// A close asked during a write that does not end within the bound is dropped, and the user
// is told; a close after the write is taken up as usual.
TEST_F(ContentViewWidgetTest, ACloseDuringAWriteThatDoesNotEndIsDroppedAndTold) {
    root.setWindowAnchor(frame);
    root.setIsWritingToSensor(true);
    // A bound of zero makes the held close give up at once instead of after kCloseAfterWriteBound,
    // which is restored below before the last close.
    view->setCloseAfterWriteBound(std::chrono::milliseconds(0));
    requestClose();
    QDialog* told = shelltest::waitForDialog();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(shelltest::messageLines(told),
              QStringLiteral("The settings are still being written to the sensor. Close the window again once the "
                             "write has ended."));
    // This Close button only dismisses the message; the window has to stay open, as checked below.
    ASSERT_TRUE(shelltest::pressButton(told, QStringLiteral("Close")));
    ASSERT_TRUE(shelltest::waitForNoDialog());
    EXPECT_TRUE(window.isVisible());
    root.setIsWritingToSensor(false);
    view->setCloseAfterWriteBound(ContentView::kCloseAfterWriteBound);
    requestClose();
    EXPECT_TRUE(shelltest::runUntil([this] { return !window.isVisible(); }));
}

TEST_F(ContentViewWidgetTest, EditedPagesAreListedAndASaveThatFailsKeepsTheWindow) {
    services.edited[3] = true;
    // The close is queued, so this returns at once and the dialog opens while waitForDialog runs
    // events.
    requestClose();
    QDialog* confirm = shelltest::waitForDialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(shelltest::messageLines(confirm),
              QStringLiteral("The application is quitting.|The following sections are changed.|- Sensor Settings|"
                             "\nDo you want to save your changes?"));
    ASSERT_TRUE(shelltest::pressButton(confirm, QStringLiteral("Save")));
    ASSERT_TRUE(shelltest::waitForNoDialog());
    shelltest::spinEvents(10);
    // The save was tried, yet the window stays and leaveLogging is missing, so the close was given
    // up at the save. The page remains edited, and the next close asks again.
    EXPECT_EQ(services.calls, QStringList{"saveAs"});
    EXPECT_TRUE(window.isVisible());

    // Cancel keeps it as well; close goes without saving.
    requestClose();
    confirm = shelltest::waitForDialog();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(shelltest::pressButton(confirm, QStringLiteral("Cancel")));
    ASSERT_TRUE(shelltest::waitForNoDialog());
    shelltest::spinEvents(10);
    EXPECT_TRUE(window.isVisible());
    requestClose();
    confirm = shelltest::waitForDialog();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(shelltest::pressButton(confirm, QStringLiteral("Close")));
    EXPECT_TRUE(shelltest::runUntil([this] { return !window.isVisible(); }));
    // Over all three closes there is one save, from the first; Cancel adds nothing. The last one
    // calls leaveLogging even though this test starts no recording.
    EXPECT_EQ(services.calls, (QStringList{"saveAs", "leaveLogging"}));
}

TEST_F(ContentViewWidgetTest, ABurstOfResizeStepsHidesTheLayersOnceAndShowsThemOnce) {
    // Five widths from 1100 to 1180 follow each other without events between them. The resizing
    // flag has to outlast the events run next and fall later by itself, with one hide and one show
    // for the whole burst.
    for (int i = 0; i < 5; ++i) window.resize(1100 + i * 20, 700);
    shelltest::spinEvents();
    EXPECT_TRUE(root.isResizing());
    ASSERT_TRUE(shelltest::runUntil([this] { return !root.isResizing(); }));
    EXPECT_EQ(services.calls, (QStringList{"hideCanvasLayers", "showCanvasLayersAndRepaint"}));
}

TEST_F(ContentViewWidgetTest, LosingTheFocusKeepsARecordingGoing) {
    services.logging = true;
    // The state signal is emitted by hand, so no real change of focus is needed. Inactive has to
    // leave the recording alone, while Suspended, emitted below, has to stop it.
    QMetaObject::invokeMethod(qApp, [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive); });
    shelltest::spinEvents();
    EXPECT_TRUE(services.calls.isEmpty());
    QMetaObject::invokeMethod(qApp, [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended); });
    shelltest::spinEvents();
    EXPECT_EQ(services.calls, QStringList{"stopLogging"});
}
