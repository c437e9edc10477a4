/*
 * Runs the sensor commands as coroutines that look up the root page from the widget context, ask
 * the user where something would be lost, and then drive the sensor service. Because the page can
 * be destroyed during an await, the root is looked up again afterwards and the old pointer is not
 * relied on. Reading and writing all pages run through one wrapper that records in a TransferHold
 * what was changed, so a thrown failure can undo it. Commands that end the measurement finish a
 * running recording first when they ask about it, and close the link last.
 */
#include "Page/Actions/SensorActionLogic.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Dialog/Extension/FutureBoolExt.h"
#include "Dialog/MessageDialog.h"
#include "Page/Communication/ConnectionInitializer.h"
#include "Page/Communication/ConnectionInitializerEnvironment.h"
#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Keys/ActionBarKey.h"
#include "Page/Keys/ReceptionDialogKey.h"
#include "Page/Logger/LogRecorder.h"
#include "Page/Logger/LoggerNotifier.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/ContentView/Editable/IEditorPageNotifierBase.h"
#include "Page/Main/Dialog/ConnectionSettingsDialog.h"
#include "Page/Main/Dialog/SensorInformationDialog.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "app/Translations.h"

namespace app {

namespace sensor_action_logic_detail {

const auto& messages() { return Translations::current().message(); }

const ActionBarKey& keys() {
    static const ActionBarKey instance;
    return instance;
}

// The confirming key comes first and the declining key second; swapping them would attach each key
// to the opposite button.
inputs::MessageDialog::ButtonKeys answerKeys(const WidgetKey& yes, const WidgetKey& no) {
    return {std::optional<QString>(yes.value()), std::optional<QString>(no.value())};
}

QString pageLine(const IEditorPageNotifierBase& page) { return QStringLiteral("- ") + page.getPageName(); }

bool connected(RootPage& root) { return root.sensorState().connectingNotifier().value(); }

// Only the running state counts, so a recorder in any other state raises no question before a
// disconnect or a pause.
bool recording(RootPage& root) { return root.recordingState().notifier().state() == LoggingState::running; }

// The connection start-up sequence with the environment of the root page; the initializer
// lives until its sequence ends.
QCoro::Task<bool> performConnection(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return false;
    auto initializer = std::make_shared<ConnectionInitializer>(context, RootPageLogic::connectionEnvironment(*root));
    const bool started = co_await initializer->perform();
    co_return started;
}

// What a transfer of every page has taken while it runs: the busy flag it set, the edit
// discard flag, the measurement it stopped. Given back when the transfer fails.
struct TransferHold {
    // Each flag is true only while the matching change still has to be undone. The steps raise a
    // flag just before making the change and lower it once they have undone the change themselves,
    // so the failure path does not undo it twice.
    bool writing = false;
    bool reading = false;
    bool filling = false;
    bool discarding = false;
    bool stoppedMeasurement = false;
};

// Both step functions share this signature so that transferGivingBack can take either one as a
// plain function pointer; they are defined further down, after the public methods that start them.
QCoro::Task<> readAllSteps(QPointer<QWidget> context, TransferHold& hold);
QCoro::Task<> writeAllSteps(QPointer<QWidget> context, TransferHold& hold);

// Runs a transfer; when it fails, what it held is given back (the flags cleared, the
// measurement it stopped started again) before the failure goes on to whoever started it.
QCoro::Task<> transferGivingBack(QPointer<QWidget> context,
                                 QCoro::Task<> (*steps)(QPointer<QWidget>, TransferHold&)) {
    TransferHold hold;
    // C++ does not allow co_await inside a catch handler, so the exception is stored here and the
    // restoring, which has to await the sensor, runs after the handler has ended.
    std::exception_ptr failure;
    try {
        co_await steps(context, hold);
    } catch (...) {
        failure = std::current_exception();
    }
    // Steps that return early without throwing, for example after a declined question, get no
    // clean-up here; they have either changed nothing yet or dealt with it themselves.
    if (!failure) co_return;
    // With the root page gone there is no state left to restore, but the failure is still rethrown
    // below.
    if (RootPage* root = RootPage::of(context)) {
        RootPageNotifier& state = root->sharedState().rootPageNotifier();
        if (hold.writing) state.setIsWritingToSensor(false);
        if (hold.reading) state.setIsReadingFromSensor(false);
        if (hold.filling) state.endFillingPages();
        if (hold.discarding) state.setEditDiscardFlag(false);
        // The pausing flag is read now rather than taken from the start of the transfer, so a
        // measurement the user has paused in the meantime stays paused. Without a link there is
        // nothing to start.
        if (hold.stoppedMeasurement && connected(*root) && !state.isPausing()) {
            try {
                co_await root->sensorState().sensorService().startAcquisition();
            } catch (...) {
                // A second failure is only printed, so that the caller receives the transfer's own
                // failure and not the one from the restart.
                std::printf("korvane-ostrel: the measurement could not be started again: %s\n",
                            qPrintable(UnhandledError::currentText()));
                std::fflush(stdout);
            }
        }
    }
    std::rethrow_exception(failure);
}

}  // namespace sensor_action_logic_detail

namespace detail = sensor_action_logic_detail;

QCoro::Task<SensorActionLogic::ConnectOutcome> SensorActionLogic::connectToSensor(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return ConnectOutcome::gone;
    // A scan log that is playing pauses while the user is asked whether to end the replay;
    // without consent it plays on.
    if (root->recordingState().player().state() == LogPlayerState::playing) {
        co_await root->recordingState().player().pause();
        inputs::MessageDialog message(context);
        const bool consent = co_await message.showConfirm(
            detail::messages().logPlay().connect(),
            detail::answerKeys(detail::keys().yesFinishLogPlay(), detail::keys().noFinishLogPlay()));
        root = RootPage::of(context);
        if (!root) co_return ConnectOutcome::gone;
        if (!consent) {
            // The replay is resumed without awaiting it, so the cancelled outcome is returned at
            // once; errors from it go to the UnhandledError handler instead of the caller.
            UnhandledError::over(context).start(root->recordingState().player().play());
            co_return ConnectOutcome::cancelled;
        }
        // Reached only when a playing log was ended with consent: the measurement data held so far
        // is cleared before a connection can deliver new data.
        root->sensorState().measurementDataNotifier().clear();
    }
    SensorServiceProvider& service = root->sensorState().sensorService();
    const bool supportsBle = co_await service.isSupportBle();
    root = RootPage::of(context);
    if (!root) co_return ConnectOutcome::gone;
    AppPreferencesString& commInterface = root->preferences().commInterface();
    if (!supportsBle && commInterface.readValue() != QStringLiteral("Bluetooth")) {
        const QString lan = QStringLiteral("LAN");
        co_await commInterface.setValue(lan);
        root = RootPage::of(context);
        if (!root) co_return ConnectOutcome::gone;
    }

    // The callable begins a new scan each time the dialog invokes it. It holds the service by
    // reference, so it must not be called after the root page has gone.
    ConnectionSettingsDialog::Scan scan = [&service] { return service.scanBle(); };
    ConnectionSettingsDialog::Scan scanOnSwitch = ConnectionSettingsDialog::scanOnSwitchFor(service, context);
    ConnectionSettingsDialog dialog(scan, scanOnSwitch, root->preferences(), supportsBle);
    // The result is handed over through a shared holder rather than as the awaited value.
    auto result = std::make_shared<ConnectionSettingsResult>();
    {
        auto shown = dialog.show(context);
        *result = co_await std::move(shown);
    }
    root = RootPage::of(context);
    if (!root) co_return ConnectOutcome::gone;
    // This comes before the cancel check, so the communication type the dialog returns is taken
    // over even when the user cancels.
    root->sharedState().rootPageNotifier().setCommType(result->commType);
    if (result->cancelled) co_return ConnectOutcome::cancelled;

    // Stays empty when the dialog returned no device for Bluetooth, or no IP address for any other
    // type; the start-up sequence is still run in that case.
    std::string address;
    if (result->commType == qor::CommType::bluetooth) {
        if (result->device) address = result->device->id;
    } else if (result->ipAddress) {
        address = result->ipAddress->toStdString();
    }
    // Stored before the start-up sequence begins, so the address is in place while that runs and
    // remains there if it fails.
    root->editState().connectedAddress = address;

    const bool started = co_await detail::performConnection(context);
    // A vanished screen takes precedence over the result: even a sequence that succeeded is
    // reported as gone, so callers must not touch the page then.
    if (!RootPage::of(context)) co_return ConnectOutcome::gone;
    co_return started ? ConnectOutcome::started : ConnectOutcome::failed;
}

QCoro::Task<> SensorActionLogic::disconnectSensor(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return;
    SensorServiceProvider& service = root->sensorState().sensorService();
    if (root->sharedState().rootPageNotifier().viewMode() == ViewMode::ioSimulation) {
        // The measurement is stopped before the simulation is switched off. If switching off
        // fails, the user is told and the disconnect still goes ahead.
        co_await service.stopAcquisition();
        const bool stopped = co_await service.requestSimulation(false);
        // The QPointer turns null when its widget is destroyed, so this keeps the message from
        // being opened over a widget that went away during the two awaits.
        if (!stopped && context) {
            inputs::MessageDialog message(context);
            co_await message.showError(detail::messages().simulation().stopError());
        }
        root = RootPage::of(context);
        if (!root) co_return;
    }
    if (detail::recording(*root)) {
        inputs::MessageDialog message(context);
        const bool consent = co_await message.showConfirm(
            detail::messages().saveLog().disconnect(),
            detail::answerKeys(detail::keys().yesFinishLogRec(), detail::keys().noFinishLogRec()));
        root = RootPage::of(context);
        // Declining leaves the link up and the recording running; a vanished root page ends the
        // command as well.
        if (!consent || !root) co_return;
        // The recording is awaited to its end before the measurement stops and the link closes, so
        // the recorder finishes while the sensor is still connected.
        co_await root->recordingState().recorder().stop(context);
        root = RootPage::of(context);
        if (!root) co_return;
    }
    co_await service.stopAcquisition();
    // The service belongs to the root page, so the reference taken at the top may be used only
    // while that page exists.
    if (RootPage::of(context)) co_await service.disconnect();
}

// Loads the status behind a progress display and shows it. A failed load is treated as an unusable
// link: after the error message a running recording is ended, the measurement stopped and the
// sensor disconnected, without asking the user.
QCoro::Task<> SensorActionLogic::showSensorInfo(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return;
    SensorServiceProvider& service = root->sensorState().sensorService();
    const ReceptionDialogKey receptionKeys;
    bool loaded = false;
    {
        auto progress = inputs::FutureBoolExt::showCircularProgress(
            service.loadStatus(), context, detail::messages().loadInfo().progress(), receptionKeys.sinCmd().value());
        loaded = co_await std::move(progress);
    }
    root = RootPage::of(context);
    if (!root) co_return;
    if (loaded) {
        const auto information = service.currentInformation();
        // The information can be absent even after a successful load; then no dialog opens and the
        // connection stays as it is.
        if (information) {
            SensorInformationDialog::show(context, information->currentStatus(), information->firmwareVersion(),
                                          information->productName(), information->serialNumber());
        }
        co_return;
    }
    {
        inputs::MessageDialog message(context);
        co_await message.showError(QStringList(detail::messages().loadInfo().failed()));
    }
    root = RootPage::of(context);
    if (root && detail::recording(*root)) {
        // The link is closed without waiting for the recording to end.
        UnhandledError::over(context).start(root->recordingState().recorder().stop(context));
    }
    // The service goes with the root page: nothing is left to close once it has gone.
    if (!RootPage::of(context)) co_return;
    co_await service.stopAcquisition();
    if (RootPage::of(context)) co_await service.disconnect();
}

QCoro::Task<> SensorActionLogic::rebootSensor(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return;
    SensorServiceProvider& service = root->sensorState().sensorService();
    bool consent = false;
    {
        inputs::MessageDialog message(context);
        consent = co_await message.showConfirm(QStringList(detail::messages().reboot().confirm()),
                                               detail::answerKeys(detail::keys().yesReboot(), detail::keys().noReboot()));
    }
    if (!consent) co_return;
    root = RootPage::of(context);
    if (root) {
        // A measurement the user has paused is already stopped, so the stop request is skipped;
        // otherwise it has to complete before the reboot is requested.
        if (!root->sharedState().rootPageNotifier().isPausing()) co_await service.stopAcquisition();
        if (RootPage::of(context)) co_await service.requestReboot();
    }
    // The link is closed after the reboot request has been awaited, since the request needs the
    // link to reach the sensor.
    if (RootPage::of(context)) co_await service.disconnect();
}

QCoro::Task<> SensorActionLogic::readAllSetting(QPointer<QWidget> context) {
    co_await detail::transferGivingBack(context, &detail::readAllSteps);
}

QCoro::Task<> SensorActionLogic::writeAllSetting(QPointer<QWidget> context) {
    co_await detail::transferGivingBack(context, &detail::writeAllSteps);
}

QCoro::Task<> sensor_action_logic_detail::readAllSteps(QPointer<QWidget> context, TransferHold& hold) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return;
    QStringList errorLines{detail::messages().readFromSensor().failed()};
    RootPageNotifier& state = root->sharedState().rootPageNotifier();
    // Refuses a second read while one is running. It returns before the hold is touched, so the
    // flags of the running read are left alone.
    if (state.isReadingFromSensor()) co_return;
    SensorServiceProvider& service = root->sensorState().sensorService();

    const std::vector<IEditorPageNotifierBase*> pages = RootPageLogic::getEditPageList(*root);
    QStringList question = detail::messages().readFromSensor().confirm();
    bool anyEdited = false;
    // Only edited pages are named in the question. With pages A, B and C and edits in B alone, the
    // lines end in "- B"; with no edits at all the read starts without asking.
    for (const IEditorPageNotifierBase* page : pages) {
        if (!page->isEdited()) continue;
        anyEdited = true;
        question << detail::pageLine(*page);
    }
    if (anyEdited) {
        inputs::MessageDialog message(context);
        const bool consent = co_await message.showConfirm(question);
        if (!consent) co_return;
        root = RootPage::of(context);
        if (!root) co_return;
    }

    // The hold is marked before the setter runs, so the flag is still cleared if anything from
    // here on throws.
    hold.reading = true;
    state.setIsReadingFromSensor(true);
    // A single page's read ends the reading flag; the window's close and Save wait for the end of
    // the whole Read All.
    hold.filling = true;
    state.beginFillingPages();
    // Sampled once before the stop: the normal ending restarts the measurement only if it was
    // running when the read began.
    const bool paused = state.isPausing();
    hold.stoppedMeasurement = !paused;
    if (!paused) co_await service.stopAcquisition();
    // The state object went with the root page, so there are no flags left to lower on this path.
    if (!RootPage::of(context)) co_return;
    // Raised only after the measurement has stopped and immediately before the first page is read,
    // which keeps the time in which edits may be replaced short.
    hold.discarding = true;
    state.setEditDiscardFlag(true);

    bool failed = false;
    for (IEditorPageNotifierBase* page : pages) {
        root = RootPage::of(context);
        // After a lost link the remaining pages are skipped without being listed as failed; the
        // loss gets its own message after the loop.
        if (!root || !detail::connected(*root)) continue;
        const bool read = co_await page->readFromSensor(context);
        if (!RootPage::of(context)) break;  // the pages went with the screen
        if (read) continue;
        // Errors are collected and the loop goes on, so one bad page does not hold up the others.
        // If the second of three pages fails, the message is the heading followed by that one page
        // name.
        errorLines << detail::pageLine(*page);
        failed = true;
    }

    root = RootPage::of(context);
    // What was read is the pages' source; the user agreed to let every edit go.
    if (root && !failed && detail::connected(*root)) root->editState().dataLife().allRead();
    // A vanished root page also takes this branch, where the guards below reduce it to clearing
    // the hold. A fully successful read shows no message.
    if (!root || detail::connected(*root)) {
        if (failed && context) {
            inputs::MessageDialog message(context);
            co_await message.showError(errorLines);
        }
        root = RootPage::of(context);
        // The reads are over: nothing the sensor-side holders take while the measurement starts
        // (or the link goes during that start) replaces an edit.
        if (root) {
            state.setIsReadingFromSensor(false);
            state.setEditDiscardFlag(false);
        }
        // These are cleared before the restart is awaited. Should startAcquisition throw, the
        // wrapper then only ends the filling state and does not try the start a second time.
        hold.reading = false;
        hold.discarding = false;
        hold.stoppedMeasurement = false;
        if (!paused && root) co_await service.startAcquisition();
        // A close asked meanwhile is taken up once the measurement runs again, as after a write.
        if (RootPage::of(context)) state.endFillingPages();
        hold.filling = false;
        co_return;
    }
    {
        // Reached only with the root page present and the link down, so the measurement is not
        // restarted here.
        inputs::MessageDialog message(context);
        co_await message.showError(detail::messages().readFromSensor().error());
    }
    // The link went during the read: the pages keep what they hold, and no later value of the
    // sensor-side holders replaces an edit.
    if (RootPage::of(context)) {
        state.setIsReadingFromSensor(false);
        state.setEditDiscardFlag(false);
        state.endFillingPages();
    }
    hold.reading = false;
    hold.filling = false;
    hold.discarding = false;
}

QCoro::Task<> sensor_action_logic_detail::writeAllSteps(QPointer<QWidget> context, TransferHold& hold) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return;
    RootPageNotifier& state = root->sharedState().rootPageNotifier();
    if (state.isWritingToSensor()) co_return;
    SensorServiceProvider& service = root->sensorState().sensorService();

    const std::vector<IEditorPageNotifierBase*> pages = RootPageLogic::getEditPageList(*root);
    bool anyDirty = false;
    // Dirty pages decide both whether the user is asked and how much is written, so this has to be
    // settled before the first page is written.
    for (const IEditorPageNotifierBase* page : pages) anyDirty = anyDirty || page->isDirty();
    if (!anyDirty) {
        inputs::MessageDialog message(context);
        const bool consent = co_await message.showConfirm(detail::messages().writeToSensor().confirm());
        if (!consent) co_return;
        root = RootPage::of(context);
        if (!root) co_return;
    }
    // With one dirty page out of three this is true: no question is asked and each page is told to
    // write only its changes. With none dirty the user has confirmed, it is false, and full writes
    // are requested.
    const bool dirtyOnly = anyDirty;

    hold.writing = true;
    state.setIsWritingToSensor(true);
    const bool paused = state.isPausing();
    hold.stoppedMeasurement = !paused;
    if (!paused) co_await service.stopAcquisition();
    if (!RootPage::of(context)) co_return;
    QStringList errorLines{detail::messages().writeToSensor().failed()};

    bool failed = false;
    for (IEditorPageNotifierBase* page : pages) {
        root = RootPage::of(context);
        if (!root) {
            failed = true;  // the pages went with the screen
            break;
        }
        bool written = false;
        if (!detail::connected(*root)) {
            // With the link down a page counts as written only to keep it out of the error list;
            // the loss itself is reported by the else branch after the loop.
            written = true;
        } else {
            written = co_await page->writeToSensor(context, dirtyOnly);
            if (!RootPage::of(context)) {
                failed = true;
                break;
            }
            // A page that still holds edits or errors has not written all it should have: that is
            // no success, whatever its write answered.
            if (page->isDirty()) written = false;
        }
        if (written) continue;
        errorLines << detail::pageLine(*page);
        failed = true;
    }

    root = RootPage::of(context);
    if (!root || detail::connected(*root)) {
        // Unlike a read, a write also confirms success. The message is awaited before the
        // measurement restarts, so the sensor stays stopped until the user has answered it.
        if (context) {
            inputs::MessageDialog message(context);
            if (failed) {
                co_await message.showError(errorLines);
            } else {
                co_await message.showNotification(QStringList(detail::messages().writeToSensor().success()));
            }
        }
        // Lowered before the start is awaited, so a failing start is not repeated by the wrapper,
        // which then only clears the writing flag.
        hold.stoppedMeasurement = false;
        if (!paused && RootPage::of(context)) co_await service.startAcquisition();
    } else {
        hold.stoppedMeasurement = false;
        inputs::MessageDialog message(context);
        co_await message.showError(detail::messages().writeToSensor().error());
    }
    // Lowered last, after the message and the restart, so a second write requested while either is
    // pending is turned away by the check at the top.
    if (RootPage::of(context)) state.setIsWritingToSensor(false);
    hold.writing = false;
}

QCoro::Task<> SensorActionLogic::stopAcquisition(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return;
    if (detail::recording(*root)) {
        inputs::MessageDialog message(context);
        const bool consent = co_await message.showConfirm(
            detail::messages().saveLog().pause(),
            detail::answerKeys(detail::keys().yesFinishLogRec(), detail::keys().noFinishLogRec()));
        root = RootPage::of(context);
        // Declining keeps both the recording and the measurement running, and the pausing flag is
        // not raised.
        if (!consent || !root) co_return;
        co_await root->recordingState().recorder().stop(context);
        root = RootPage::of(context);
        if (!root) co_return;
    }
    // Raised before the stop is awaited, so code running during the stop already sees the pause.
    // Read All, Write All and reboot consult this flag to leave a paused measurement stopped.
    root->sharedState().rootPageNotifier().setIsPausing(true);
    co_await root->sensorState().sensorService().stopAcquisition();
}

QCoro::Task<> SensorActionLogic::resumeAcquisition(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return;
    // Lowered before the start is awaited, mirroring the pause; from here on a transfer treats the
    // measurement as one to stop and start again.
    root->sharedState().rootPageNotifier().setIsPausing(false);
    co_await root->sensorState().sensorService().startAcquisition();
}

}  // namespace app
