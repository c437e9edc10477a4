/*
 * Checks the application shell from its static facts up to the running program. The first two
 * tests work on AppInfo, AppStartup and a bare RootPageNotifier without a window. The rest use a
 * fixture that loads the built application from the neighbouring bin folder through an
 * engine::ViewController, puts its view into a main window and then drives real dialogs or the
 * shared notifiers. Much of the shell reacts through the event loop, so dialogs and page changes
 * are waited for and not read at once.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>

#include "EngineProject.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppStartup.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/ContentViewKey.h"
#include "Page/Main/ContentView/MonitorMode/MonitorModePage.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/RootPageNotifier.h"
#include "Page/Main/WindowManager.h"
#include "ViewController.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "i18n/LocaleSettings.h"
#include "support/ShellTestSupport.h"

using namespace app;

// --- application facts -------------------------------------------------------------------

TEST(AppInfoFacts, AreSetOnceAndNeverReadBeforeThat) {
    // The facts are static and outlive a test, and each setter used here refuses a second value
    // until the next reset. Resetting at both ends keeps the result independent of which tests ran
    // before and leaves nothing set for those that follow.
    AppInfo::resetForTesting();
    EXPECT_THROW(AppInfo::version(), std::logic_error);
    EXPECT_THROW(AppInfo::productName(), std::logic_error);
    AppInfo::setVersion(QStringLiteral("1.0.0"));
    AppInfo::setBuildNumber(QStringLiteral("2850"));
    AppInfo::setProductName(QStringLiteral("Korvane Ostrel"));
    EXPECT_EQ(AppInfo::version(), QStringLiteral("1.0.0"));
    EXPECT_EQ(AppInfo::buildNumber(), QStringLiteral("2850"));
    EXPECT_THROW(AppInfo::setVersion(QStringLiteral("2.0.0")), std::logic_error);
    EXPECT_THROW(AppInfo::setProductName(QStringLiteral("Other")), std::logic_error);
    // The version type is read without having been set in this test: official with -1 is what it
    // reports when only the other facts are known.
    EXPECT_EQ(AppInfo::versionType(), (VersionTypeInfo{VersionType::official, -1}));
    // The text is cut at the plus sign. Without one the list still has two entries, the second an
    // empty string, so a caller can index both parts.
    EXPECT_EQ(AppStartup::splitVersion(QStringLiteral("1.0.0+2850")), (QStringList{"1.0.0", "2850"}));
    EXPECT_EQ(AppStartup::splitVersion(QStringLiteral("1.2")), (QStringList{"1.2", ""}));
    AppInfo::resetForTesting();
}

// --- root state ----------------------------------------------------------------------------

TEST(RootPageNotifierFlags, StoreAndNotifyAlsoWhenUnchanged) {
    RootPageNotifier root;
    int notified = 0;
    const auto subscription = root.listen([&] { ++notified; });
    // Every setter is called twice in a row, so at least the second call stores a value that is
    // already held. A count of 2 therefore means the setter notifies without comparing. Adding an
    // equality check to one of them would drop its count and break listeners that rely on the
    // repeated call.
    const struct {
        const char* name;
        std::function<void()> set;
    } setters[] = {
        {"viewMode", [&] { root.setViewMode(root.viewMode()); }},
        {"isPausing", [&] { root.setIsPausing(root.isPausing()); }},
        {"isReadingFromSensor", [&] { root.setIsReadingFromSensor(false); }},
        {"isWritingToSensor", [&] { root.setIsWritingToSensor(false); }},
        {"editDiscardFlag", [&] { root.setEditDiscardFlag(false); }},
        {"isResizing", [&] { root.setIsResizing(false); }},
        {"showedIgnoreMaxTimeMessage", [&] { root.setShowedIgnoreMaxTimeMessage(); }},
    };
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.name);
        notified = 0;
        setter.set();
        setter.set();
        EXPECT_EQ(notified, 2);
    }
    EXPECT_TRUE(root.showedIgnoreMaxTimeMessage());

    // The communication type is the exception: it compares first. Setting ethernet on a notifier
    // still in its starting state tells nobody, while the change to bluetooth notifies once.
    notified = 0;
    root.setCommType(qor::CommType::ethernet);
    EXPECT_EQ(notified, 0);
    root.setCommType(qor::CommType::bluetooth);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(root.commType(), qor::CommType::bluetooth);

    // The operation mode is not set here; it follows from the view mode, so choosing an editor
    // view is enough to switch it.
    root.setViewMode(ViewMode::refAreaEditor);
    EXPECT_EQ(root.operationMode(), OperationMode::editor);
}

// --- the application started as the host starts it ---------------------------------------

namespace {

// Gives each test its own controller and window around the real application. The view is lent to
// the window as its central widget and has to be taken back before the controller is destroyed.
class AppShellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Test mode redirects QStandardPaths to separate locations. It must be on before SetUp
        // deletes the preferences file, or the file of the real user would be removed.
        QStandardPaths::setTestModeEnabled(true);
        // Version and build number are given in one string joined by a plus sign; startup splits
        // it, which is why the first shell test finds "1.0.0" and "2850" as separate facts.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0+2850"));
        LocaleSettings::instance().useLocale(AppLocale::en);
    }

    void SetUp() override {
        // Preferences saved by an earlier test or run would change the starting state, so each
        // test begins without the file.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                      QStringLiteral("/preferences.kop"));
        // The program's data folder with app.so lies beside the test programs' folder.
        const QString binFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        controller = std::make_unique<engine::ViewController>(
            1280, 720, engine::EngineProject::standard(binFolder.toStdString(), {"--ignored"}));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies can rely on
        // the view being there. The message carries the engine's own reason, for instance when the
        // data folder was not found.
        ASSERT_NE(controller->view(), nullptr) << controller->errorString().toStdString();
        window.resize(1280, 720);
        // QMainWindow takes ownership of its central widget. That is why TearDown calls
        // takeCentralWidget before it resets the controller.
        window.setCentralWidget(controller->view());
        window.show();
    }

    void TearDown() override {
        // Whatever dialog a test left open goes with the window.
        window.takeCentralWidget();
        controller.reset();
        // Lets events posted while the controller was being destroyed run now, before the next
        // test starts its own application.
        shelltest::spinEvents();
    }

    // Null when the view is some other widget. rootPage() dereferences the result directly, so it
    // may be used only where the view really is the application frame.
    AppWidget* frame() const { return qobject_cast<AppWidget*>(controller->view()); }
    RootPage& rootPage() const { return frame()->rootPage(); }

    // The operation dialog, waited for.
    QDialog* operationDialog() {
        // Null has two meanings here: no dialog appeared in time, or the one that appeared is not
        // the operation dialog.
        QDialog* dialog = shelltest::waitForDialog();
        if (dialog && dialog->objectName() != QStringLiteral("operationSelectDialog")) return nullptr;
        return dialog;
    }

    std::unique_ptr<engine::ViewController> controller;
    QMainWindow window;
};

}  // namespace

TEST_F(AppShellTest, StartsIntoTheMonitorUnderTheInitialOperationDialog) {
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(AppInfo::version(), QStringLiteral("1.0.0"));
    EXPECT_EQ(AppInfo::buildNumber(), QStringLiteral("2850"));
    EXPECT_EQ(AppInfo::productName(), QStringLiteral("Korvane Ostrel"));
    EXPECT_EQ(window.minimumSize(), QSize(1024, 600));
    EXPECT_EQ(frame()->windowManager().window(), &window);
    // The page change finishes through the event loop. Title and current page are settled only
    // once the content view has stopped switching.
    ASSERT_TRUE(shelltest::runUntil([this] { return !rootPage().contentView().isSwitching(); }));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvane Ostrel - Monitor Mode "));
    EXPECT_NE(qobject_cast<MonitorModePage*>(rootPage().contentView().currentPage()), nullptr);

    QDialog* dialog = operationDialog();
    ASSERT_NE(dialog, nullptr);
    shelltest::grabIfAsked(dialog, QStringLiteral("initial_operation_dialog"));
    const auto& keys = WidgetTestKeys::initialOperation();
    const QString texts[] = {"Connect to the sensor.", "Create new project.", "Choose a project file.",
                             "Choose a Log file."};
    const QString names[] = {keys.connectSensor().value(), keys.createNewProject().value(),
                             keys.openProject().value(), keys.playLog().value()};
    // Texts and names are paired by index, the names being the widget keys used as object names.
    // Only index 0, the sensor connection, is preselected.
    for (int i = 0; i < 4; ++i) {
        auto* choice = dialog->findChild<QRadioButton*>(names[i]);
        ASSERT_NE(choice, nullptr) << names[i].toStdString();
        EXPECT_EQ(choice->text(), texts[i]);
        EXPECT_EQ(choice->isChecked(), i == 0);
    }
    EXPECT_NE(dialog->findChild<QPushButton*>(keys.ok().value()), nullptr);
}

TEST_F(AppShellTest, TheLoopAsksAgainUntilAnOperationSucceeds) {
    const auto& keys = WidgetTestKeys::initialOperation();
    const struct {
        const WidgetKey& choice;
        const char* message;
    } walks[] = {
        {keys.playLog(), "This operation is not available in this build."},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.choice.value().toStdString());
        QDialog* dialog = operationDialog();
        ASSERT_NE(dialog, nullptr);
        // Each time the dialog comes back, the first choice is preselected again.
        EXPECT_TRUE(dialog->findChild<QRadioButton*>(keys.connectSensor().value())->isChecked());
        dialog->findChild<QRadioButton*>(walk.choice.value())->click();
        dialog->findChild<QPushButton*>(keys.ok().value())->click();
        // The old operation dialog may still be found for a moment after OK. The wait therefore
        // goes on until the open dialog has another name, which is then taken as the notice.
        ASSERT_TRUE(shelltest::runUntil([&] {
            QDialog* open = shelltest::waitForDialog(50);
            return open && open->objectName() != QStringLiteral("operationSelectDialog");
        }));
        QDialog* notice = shelltest::waitForDialog();
        EXPECT_EQ(shelltest::messageLines(notice), QString::fromUtf8(walk.message));
        ASSERT_TRUE(shelltest::pressButton(notice, QStringLiteral("OK")));
    }
    // Closing the notice does not end the loop: since no operation succeeded, the operation dialog
    // comes back.
    EXPECT_NE(operationDialog(), nullptr);
}

TEST_F(AppShellTest, SharedObjectsAreMadeOnceAndFoundFromAnyScreen) {
    RootPage& root = rootPage();
    QWidget* page = root.contentView().currentPage();
    // Addresses are compared, not values, so that an equal copy would fail: a lookup starting at a
    // page must reach the very objects the root page and the frame own.
    EXPECT_EQ(RootPage::of(page), &root);
    EXPECT_EQ(&RootPage::of(page)->sharedState().rootPageNotifier(), &root.sharedState().rootPageNotifier());
    EXPECT_EQ(&RootPage::of(page)->sensorState().sensorController(), &root.sensorState().sensorController());
    EXPECT_EQ(AppWidget::of(page), frame());
    EXPECT_EQ(&frame()->preferences(), &root.preferences());
}

TEST_F(AppShellTest, FilledAreaRangesReplaceTheAreaDataOnceWithoutRecursion) {
    // The running shell listens to the same notifier and answers an update by storing the data
    // again with ranges filled in. This second store must not set off a third, or the count would
    // pass 2.
    qor::AreaDataNotifier& areas = rootPage().sensorState().areaDataNotifier();
    int notified = 0;
    const auto counting = areas.listen([&] { ++notified; });
    // An empty polygon region has no shape to take ranges from.
    const qor::LayerRecord layer(0, std::vector<qor::RegionPtr>{qor::RegionPolygonRecord::empty(0)});
    areas.update({qor::AreaRecord(0, {layer})});
    EXPECT_EQ(notified, 2);  // the read data, then the data with filled ranges
}

TEST_F(AppShellTest, LosingTheSensorLeavesTheSimulationUnlessWriting) {
    RootPage& root = rootPage();
    RootPageNotifier& state = root.sharedState().rootPageNotifier();
    qor::ConnectingNotifier& connected = root.sensorState().connectingNotifier();

    // While a write is in progress, the loss of the connection changes neither the view mode nor
    // the pause.
    connected.setValue(true);
    state.setViewMode(ViewMode::ioSimulation);
    state.setIsPausing(true);
    state.setIsWritingToSensor(true);
    connected.setValue(false);
    EXPECT_EQ(state.viewMode(), ViewMode::ioSimulation);
    EXPECT_TRUE(state.isPausing());

    // The connection is already false at this point, so it has to go up and down once more to
    // produce a new loss. With the writing flag cleared, that loss leads back to the monitor and
    // ends the pause.
    state.setIsWritingToSensor(false);
    connected.setValue(true);
    connected.setValue(false);
    EXPECT_EQ(state.viewMode(), ViewMode::monitor);
    EXPECT_FALSE(state.isPausing());
}
