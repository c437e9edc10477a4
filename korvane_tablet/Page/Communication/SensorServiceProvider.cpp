/*
 * Runs the sensor's operations as coroutines on top of a SensorController and puts progress and
 * error dialogs around many of them. Status codes arrive through callbacks and become ComStatus
 * values, while transfers feed their steps to a progress line and collect results in a shared
 * state. The service or its screen can vanish during an await, so coroutines keep their own copy
 * of the _alive flag and test it before they touch members again. Measurement starts are
 * serialised through _runningStart. The controller's timeout and receive-error handlers also lead
 * here and drive the recovery.
 */
#include "Page/Communication/SensorServiceProvider.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include <QCoroTimer>

#include "Dialog/Extension/FutureBoolExt.h"
#include "Dialog/Extension/FutureObjectExt.h"
#include "Dialog/Extension/StreamBoolExt.h"
#include "Isolate/IsolateCompletion.h"
#include "Page/Communication/BoundedWait.h"
#include "Page/Keys/ActionBarKey.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "VntLib/Connection/BleWrapper.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "app/Translations.h"

namespace app {

using namespace std::chrono_literals;
using qor::ComStatus;
using qor::CommType;
using qor::SensorState;

namespace {

const Translations& sensorServiceTexts() { return Translations::current(); }

// Flushes after the line, so that it appears at once even when stdout is a pipe or a file and
// would otherwise be buffered.
void sensorServiceLog(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

}  // namespace

// One connect call: the Cancel flag and the link error, shared by the dialog
// callbacks and the connection loop.
struct SensorServiceProvider::ConnectAttempt {
    bool cancelled = false;       // the loop stops and closes a late connection
    bool cancelledByUser = false;  // Cancel was pressed: no error text
    // Set by the loop when it has reached its own end. While it is false, connect() must not count
    // a true answer of the dialog as a connection.
    bool finished = false;
    // Holds the Bluetooth link error or the text of an exception. It is an empty string, but still
    // set, when something other than a std::exception was thrown.
    std::optional<std::string> error;
};

SensorServiceProvider::SensorServiceProvider(QWidget* context, qor::SensorController& controller,
                                             LocalDatabaseProvider& preferences, SensorServiceRootState rootState,
                                             SensorServiceTiming timing)
    : _context(context),
      _controller(controller),
      _preferences(preferences),
      _rootState(std::move(rootState)),
      _timing(timing) {
    _initialize();
}

// Coroutines and callbacks hold copies of this shared flag, so they can still read it after the
// object is gone and leave without using `this`.
SensorServiceProvider::~SensorServiceProvider() { *_alive = false; }

// Creates the dialog used by _showError and registers the two handlers through which the
// controller reports a measurement that timed out or a reception that failed.
void SensorServiceProvider::_initialize() {
    _dialog = std::make_unique<inputs::MessageDialog>(_context);
    // The handlers are stored in the controller, which is held by reference and may call them
    // after this object has ended. The captured copy of the flag is what they test first.
    const auto alive = _alive;
    // The watchdogs run on their own; they end quietly once the service is gone.
    _controller.addMeasurementTimeoutHandler([this, alive] {
        // The handler itself is a plain callback and cannot await, so the recovery is started as a
        // coroutine of its own, with its exceptions left to UnhandledError.
        if (*alive) UnhandledError::over(_context).start(onMeasurementTimeout());
    });
    _controller.addReceiveErrorStatus([this, alive] {
        if (*alive) UnhandledError::over(_context).start(onMeasurementReceiveError());
    });
}

// Sets what runs around a transfer. An empty function is allowed: _beforeTransfer and
// _afterTransfer then finish without doing anything.
void SensorServiceProvider::setTransferHooks(std::function<QCoro::Task<>()> before,
                                             std::function<QCoro::Task<>()> after) {
    _beforeTransferHook = std::move(before);
    _afterTransferHook = std::move(after);
}

QCoro::Task<> SensorServiceProvider::_beforeTransfer() {
    if (_beforeTransferHook) co_await _beforeTransferHook();
}

QCoro::Task<> SensorServiceProvider::_afterTransfer() {
    if (_afterTransferHook) co_await _afterTransferHook();
}

// --- dialogs ----------------------------------------------------------------------------

QCoro::Task<bool> SensorServiceProvider::_showCircular(QCoro::Task<bool> operation, QString title,
                                                       std::optional<QString> key) {
    // Runs the operation behind a progress dialog and answers false when it fails, when the bound
    // runs out, or when the service or screen has gone. A false answer therefore does not prove
    // that the operation has stopped.
    const auto alive = _alive;
    // The caller has already created the task, and a QCoro::Task starts running when it is
    // created. Leaving here skips the dialog, not the start of the operation.
    if (_gone(alive, this)) co_return false;
    auto bounded = BoundedWait::orFalse(std::move(operation), _timing.dialogOperationBound);
    auto shownProgress =
        inputs::FutureBoolExt::showCircularProgress(std::move(bounded), _context, std::move(title), std::move(key));
    const bool result = co_await std::move(shownProgress);
    // A dialog closed with its screen answers true: the screen must still be there.
    if (_gone(alive, this)) co_return false;
    co_return result;
}

QCoro::Task<> SensorServiceProvider::_showError(QStringList lines, std::optional<QString> key) {
    // The flag is copied before anything else, and nothing is shown once the service or the screen
    // is gone. Callers can therefore ask for an error text without testing the screen first.
    const auto alive = _alive;
    if (_gone(alive, this)) co_return;
    co_await _dialog->showError(std::move(lines), std::move(key));
}

QCoro::Task<> SensorServiceProvider::_showStatusError() {
    const auto& texts = sensorServiceTexts().message().measurement().statusError();
    QStringList lines;
    lines.append(texts.notice());
    // The second line carries the sensor's own status code after the text, as in "detail : code",
    // so the user can quote it.
    lines.append(texts.detail() + QLatin1String(" : ") + QString::fromStdString(currentInformation()->currentStatus()));
    {
        auto shown = _showError(std::move(lines));
        co_await std::move(shown);
    }
}

// --- status check -----------------------------------------------------------------------

QCoro::Task<ComStatus> SensorServiceProvider::_sendAndReceiveThenCheckStatus(StatusOperation operation) {
    // Starts as failure, so an operation that ends without calling back, or calls back with an
    // unknown code, is reported as failed. The value is shared because the callback may be kept
    // longer than this coroutine's frame lives.
    auto result = std::make_shared<ComStatus>(ComStatus::failure);
    qor::SensorController::StatusCallback callback = [result](const std::string& code) {
        // An unknown code leaves the earlier value in place instead of clearing it.
        if (const auto matched = qor::matchComStatus(code)) *result = *matched;
    };
    auto sent = operation(std::move(callback));
    // What the operation itself returns is dropped; the status given to the callback decides. The
    // callback has to run before the operation ends, or its code comes too late for the return
    // below.
    co_await std::move(sent);
    co_return *result;
}

QCoro::Task<ComStatus> SensorServiceProvider::readReferenceArea(int layerId) {
    // This function is no coroutine: it returns the helper's task and its own frame ends. The
    // argument is therefore captured by value, and the helper keeps the lambda in its frame while
    // the operation runs. The wrappers below follow the same pattern.
    return _sendAndReceiveThenCheckStatus(
        [this, layerId](auto callback) { return _controller.readSingleReferenceArea(layerId, std::move(callback)); });
}

QCoro::Task<ComStatus> SensorServiceProvider::writeReferenceArea(qor::ReferenceLayerRecord layer) {
    // The layer is moved into the lambda, which has to stay alive until the write has ended. The
    // helper sees to that by holding the operation as a by-value parameter.
    return _sendAndReceiveThenCheckStatus([this, layer = std::move(layer)](auto callback) {
        return _controller.writeReferenceArea(layer, std::move(callback));
    });
}

QCoro::Task<ComStatus> SensorServiceProvider::generateReferenceArea() {
    return _sendAndReceiveThenCheckStatus(
        [this](auto callback) { return _controller.generateReferenceArea(std::move(callback)); });
}

QCoro::Task<ComStatus> SensorServiceProvider::readReferenceParameter(std::string name) {
    return _sendAndReceiveThenCheckStatus([this, name = std::move(name)](auto callback) {
        return _controller.readReferenceParameter(name, std::move(callback));
    });
}

QCoro::Task<ComStatus> SensorServiceProvider::writeReferenceParameter(qor::ParameterDetail detail) {
    return _sendAndReceiveThenCheckStatus([this, detail = std::move(detail)](auto callback) {
        return _controller.writeReferenceParameter(detail, std::move(callback));
    });
}

QCoro::Task<ComStatus> SensorServiceProvider::writeParameter(qor::ParameterDetail detail) {
    return _sendAndReceiveThenCheckStatus([this, detail = std::move(detail)](auto callback) {
        return _controller.writeParameter(detail, std::move(callback));
    });
}

QCoro::Task<ComStatus> SensorServiceProvider::readRegionParameter(qor::RegionParameterRecord record) {
    return _sendAndReceiveThenCheckStatus([this, record = std::move(record)](auto callback) {
        return _controller.readRegionParameter(record, std::move(callback));
    });
}

QCoro::Task<ComStatus> SensorServiceProvider::writeRegionParameter(qor::RegionParameterRecord record) {
    return _sendAndReceiveThenCheckStatus([this, record = std::move(record)](auto callback) {
        return _controller.writeRegionParameter(record, std::move(callback));
    });
}

// --- connection -------------------------------------------------------------------------

QCoro::Task<std::string> SensorServiceProvider::_linkAddress(CommType type) {
    // One co_await per statement: this compiler destroys the result of an awaited operand of
    // ?: once too often, which drops a reference the preference store still holds.
    QString address;
    // Bluetooth uses the stored device id; the other types use the stored IP address.
    if (type == CommType::bluetooth) {
        address = co_await _preferences.bleDeviceId().getValue();
    } else {
        address = co_await _preferences.ipAddress().getValue();
    }
    co_return address.toStdString();
}

// Connects behind a dialog with a Cancel button. The loop, the dialog callbacks and this method
// share one ConnectAttempt, because the dialog can end while the loop still runs. True is returned
// only when the loop has finished by itself with a connection and the service and screen still
// exist.
QCoro::Task<bool> SensorServiceProvider::connect() {
    const auto alive = _alive;
    if (_gone(alive, this)) co_return false;
    auto attempt = std::make_shared<ConnectAttempt>();
    // The task starts at once and runs up to its first suspension before the dialog is built. Its
    // result is picked up through the bounded task below.
    auto loop = _connectLoop(attempt);

    inputs::CircularProgressOptions options;
    options.visibleCancel = true;
    // Sets the flags even if the service is gone, since the attempt is shared, but touches the
    // controller only while the service lives. The loop looks at the flag between tries, so a try
    // under way still runs to its end or its bound.
    options.onCanceled = [this, alive, attempt] {
        attempt->cancelled = true;
        attempt->cancelledByUser = true;
        // Blocks the notifier only while the loop is unfinished: the loop's cancelled branch is
        // what unblocks it, and a finished loop would no longer do so.
        if (*alive && !attempt->finished) _controller.connectingNotifier().block();
    };
    // Keeps the exception's text for the check after the dialog, where a missing pairing is told
    // apart from other failures.
    options.onError = [attempt](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            attempt->error = e.what();
        } catch (...) {
            attempt->error = std::string();
        }
    };
    auto bounded = BoundedWait::orFalse(std::move(loop), _timing.dialogOperationBound);
    auto shownProgress = inputs::FutureBoolExt::showCircularProgress(
        std::move(bounded), _context, sensorServiceTexts().message().connect().progress(), std::nullopt,
        std::move(options));
    // The answer alone is not enough, because a dialog closed together with its screen also
    // answers true. That is why attempt->finished is tested as well further down.
    const bool connected = co_await std::move(shownProgress);
    if (!*alive) co_return false;
    if (!attempt->finished && !attempt->cancelled) {
        // The bound ran out or the screen went away while an attempt still runs:
        // a late success must not count, and the loop closes it again.
        attempt->cancelled = true;
        _controller.connectingNotifier().block();
    }
    // Without a screen there is nowhere to show an error, so the method leaves before the dialogs
    // below.
    if (!_context) co_return false;

    // Searches for the pairing message as a part of the error, so text around it does not matter.
    // This case has its own explanation for the user and skips the general failure text.
    if (attempt->error && attempt->error->find(qor::BleWrapper::kNoPairingMessage) != std::string::npos) {
        {
            auto shown = _showError(sensorServiceTexts().message().bluetooth().connectError());
            co_await std::move(shown);
        }
        co_return false;
    }
    if (!connected || !attempt->finished) {
        // Only a press of Cancel suppresses the message. When the bound ran out, cancelled is set
        // but cancelledByUser is not, and the user is still told.
        if (!attempt->cancelledByUser) {
            {
                auto shown = _showError(QStringList(sensorServiceTexts().message().connect().failed()));
                co_await std::move(shown);
            }
            if (!*alive) co_return false;
        }
        // Comes after the message has been closed, so the link is dropped only then. The user's
        // cancel takes this path too, without the message.
        co_await disconnect();
        co_return false;
    }
    co_return true;
}

// Tries to connect up to connectAttempts times and reports through the return value and the shared
// attempt. With connectAttempts at 3, a first try that exceeds its bound and a second that
// succeeds give true, and the third is never made. With 0, nothing is tried and the answer is
// false.
QCoro::Task<bool> SensorServiceProvider::_connectLoop(std::shared_ptr<ConnectAttempt> attempt) {
    const auto alive = _alive;
    const CommType type = _rootState.commType();
    // Read once before the loop, so the tries share one address even if the preference is changed
    // meanwhile.
    const std::string address = co_await _linkAddress(type);
    if (!*alive) co_return false;
    const auto bound = type == CommType::ethernet ? _timing.tcpAttemptBound : _timing.bleAttemptBound;
    bool result = false;
    for (int i = 0; i < _timing.connectAttempts; ++i) {
        // Each try gets a bound of its own. When it runs out, the outcome holds no value and
        // counts as a failed try.
        auto connecting = BoundedWait::within(_controller.connect(address, type), bound);
        const auto outcome = co_await std::move(connecting);
        if (!*alive) co_return false;
        result = outcome.value_or(false);
        // Leaves before the cancel test in the loop. A success that arrives after a cancel is
        // caught by the test behind the loop instead.
        if (result) break;
        if (type == CommType::bluetooth) {
            // A Bluetooth LE link error ends the loop at once.
            if (const auto& error = _controller.bleConnector().connectError()) {
                // Copies the message into the attempt, where connect() looks for the pairing text
                // after the dialog has ended.
                attempt->error = error->message;
                break;
            }
        }
        if (attempt->cancelled) break;
    }
    // Reached after a failed try, a success or a link error. A cancel wins over all of these, so
    // that even a connection just made is closed.
    if (attempt->cancelled) {
        // Set before the disconnect is awaited: if Cancel is pressed during that wait, its
        // callback finds the loop finished and does not block the notifier a second time.
        attempt->finished = true;
        _controller.connectingNotifier().unblock();
        // A connection made by a late attempt is closed again; the flag never rose for it.
        co_await _controller.disconnect();
        co_return false;
    }
    attempt->finished = true;
    co_return result;
}

QCoro::Task<> SensorServiceProvider::disconnect() { co_await _controller.disconnect(); }

// Drops the link and makes one new try, without a dialog and without repeating. A false answer can
// mean a failed link, a bound that ran out, a refused authentication or a service that has gone.
QCoro::Task<bool> SensorServiceProvider::reconnect(std::chrono::milliseconds pause) {
    const auto alive = _alive;
    const CommType type = _rootState.commType();
    // The address is fetched before the link is dropped, so the pause is the only wait planned
    // between the disconnect and the new try.
    const std::string address = co_await _linkAddress(type);
    if (!*alive) co_return false;
    // Not awaited: the pause lets it finish.
    UnhandledError::over(_context).start(_controller.disconnect());
    co_await _delay.execute(pause);
    if (!*alive) co_return false;
    const auto bound = type == CommType::ethernet ? _timing.tcpAttemptBound : _timing.bleAttemptBound;
    auto connecting = BoundedWait::within(_controller.connect(address, type), bound);
    const bool connected = (co_await std::move(connecting)).value_or(false);
    if (!*alive) co_return false;
    // Over Bluetooth the link alone does not count. The answer is then that of the authentication,
    // which is asked without a password.
    if (type == CommType::bluetooth && connected) {
        auto authenticating = _controller.authenticateBluetooth(std::nullopt);
        co_return co_await std::move(authenticating);
    }
    co_return connected;
}

QCoro::Task<bool> SensorServiceProvider::isSupportBle() { return _controller.isSupportBle(); }

QCoro::Task<bool> SensorServiceProvider::isBluetoothOn() { return _controller.isBluetoothOn(); }

// Returns the devices found. The list is also empty when Bluetooth is off, the bound ran out or
// the screen has gone, so a caller cannot tell these cases from a scan that found nothing.
QCoro::Task<std::vector<qor::BleDevice>> SensorServiceProvider::scanBle() {
    const auto alive = _alive;
    inputs::MessageDialog dialog(_context);
    const bool on = co_await _controller.isBluetoothOn();
    if (_gone(alive, this)) co_return {};
    if (!on) {
        auto shown = dialog.showError(sensorServiceTexts().message().bluetooth().unable());
        co_await std::move(shown);
        co_return {};
    }
    // Takes its inputs as parameters, not captures: a coroutine's parameters are stored in its
    // frame, while captures stay in the lambda object. A bound that runs out is turned into an
    // empty list here, so the dialog sees a normal result.
    auto boundedScan = [](QCoro::Task<std::vector<qor::BleDevice>> scan,
                          std::chrono::milliseconds bound) -> QCoro::Task<std::vector<qor::BleDevice>> {
        auto devices = co_await BoundedWait::within(std::move(scan), bound);
        co_return devices.value_or(std::vector<qor::BleDevice>{});
    };
    auto scanning = boundedScan(_controller.scanDevices(), _timing.dialogOperationBound);
    auto shownProgress = inputs::FutureObjectExt::showCircularProgress(
        std::move(scanning), _context, sensorServiceTexts().message().bluetooth().scanning());
    auto found = co_await std::move(shownProgress);
    if (_gone(alive, this)) co_return {};
    co_return found;
}

// Authenticates behind a progress dialog. The dialog only carries a bool, so the exact status
// travels beside it in a shared value and can be returned to the caller.
QCoro::Task<ComStatus> SensorServiceProvider::authenticateBluetooth(std::optional<std::string> password) {
    const auto alive = _alive;
    auto status = std::make_shared<ComStatus>(ComStatus::failure);
    // Written without captures so that the service pointer, password and result are held in the
    // coroutine's own frame. The operation can outlast the dialog's bound, and the shared result
    // stays valid for it.
    auto operation = [](SensorServiceProvider* self, std::optional<std::string> pw,
                        std::shared_ptr<ComStatus> out) -> QCoro::Task<bool> {
        StatusOperation step = [self, pw](qor::SensorController::StatusCallback callback) {
            return self->_controller.authenticateBluetooth(pw, std::move(callback));
        };
        auto checked = self->_sendAndReceiveThenCheckStatus(std::move(step));
        *out = co_await std::move(checked);
        // Tells the dialog whether to count the step as done; the reason for a refusal stays in
        // the shared status.
        co_return *out == ComStatus::success;
    };
    auto authenticating = operation(this, std::move(password), status);
    auto progress = _showCircular(std::move(authenticating),
                                  sensorServiceTexts().message().bluetooth().authentication().progress(),
                                  _keys.paCmd().value());
    const bool shown = co_await std::move(progress);
    if (_gone(alive, this)) co_return ComStatus::failure;
    // A bound that ran out leaves the status of the unfinished step: not a success.
    if (!shown && *status == ComStatus::success) co_return ComStatus::failure;
    co_return *status;
}

QCoro::Task<bool> SensorServiceProvider::loadInformation() {
    return _showCircular(_controller.loadInformation(), sensorServiceTexts().message().loadInfo().progress(),
                         _keys.inCmd().value());
}

// Loads the information and, if the sensor answers but its state is still unknown, keeps polling
// until the state is known. Success needs both a loaded information and a known state; otherwise
// one error text is shown.
QCoro::Task<bool> SensorServiceProvider::keepLoadingInformation() {
    const auto alive = _alive;
    const bool loaded = co_await loadInformation();
    if (!*alive) co_return false;
    if (loaded && state() != SensorState::unknown) co_return true;
    if (loaded && _context) {
        // The time between polls follows the motor speed. It must not be 0, as it is the divisor
        // in the next line.
        const int period = qor::SensorController::scanPeriodMs(currentInformation()->motorSpeed());
        // Spreads polls over 12000 ms of pauses, rounded down: a period of 50 ms gives 240 polls,
        // one of 70 ms gives 171. The loading time comes on top, and the dialog's own bound can
        // end the wait sooner.
        const int polls = 12000 / period;
        auto waiting = _waitUntilReadyState(polls, std::chrono::milliseconds(period));
        auto progress = _showCircular(std::move(waiting), sensorServiceTexts().message().loadInfo().waitForReady(),
                                      _keys.ready().value());
        const bool ready = co_await std::move(progress);
        if (!*alive) co_return false;
        if (ready) co_return true;
    }
    const auto& texts = sensorServiceTexts().message().loadInfo();
    {
        // Tells a sensor that answered but did not become ready from one whose information could
        // not be loaded at all.
        auto shown = _showError(QStringList(loaded ? texts.failedReady() : texts.failed()));
        co_await std::move(shown);
    }
    co_return false;
}

// Pauses before each load, since the caller has just loaded once. A failed load uses up a poll but
// does not end the wait. With zero polls the answer is false straight away.
QCoro::Task<bool> SensorServiceProvider::_waitUntilReadyState(int polls, std::chrono::milliseconds period) {
    const auto alive = _alive;
    for (int i = 0; i < polls; ++i) {
        co_await _delay.execute(period);
        if (!*alive) co_return false;
        const bool loaded = co_await _controller.loadInformation();
        if (!*alive) co_return false;
        if (loaded && state() != SensorState::unknown) co_return true;
    }
    co_return false;
}

QCoro::Task<bool> SensorServiceProvider::loadStatus() { return _controller.loadStatus(); }

QCoro::Task<bool> SensorServiceProvider::requestReboot(bool autoReconnect,
                                                       std::optional<std::chrono::milliseconds> waitTime) {
    const auto alive = _alive;
    // Protection mode is left before the reboot is asked for. The answer to that command is not
    // looked at, and the reboot goes ahead either way.
    if (state() == SensorState::protectionMode) {
        co_await _controller.toNoProtectionMode();
        if (!*alive) co_return false;
    }
    bool result = false;
    // Waiting for the sensor to come back needs a screen for the progress dialog. Without one, the
    // plain reboot is sent even if a reconnect was asked for.
    if (autoReconnect && _context) {
        // The wait defaults to 10 seconds. _showCircular also applies its dialog bound, so a
        // longer wait time has an effect only up to that bound.
        auto rebooting = _controller.reboot(true, waitTime.value_or(10s));
        auto progress = _showCircular(std::move(rebooting), sensorServiceTexts().message().reboot().progress(),
                                      _keys.rbCmd().value());
        result = co_await std::move(progress);
    } else {
        result = co_await _controller.reboot(false);
    }
    if (!*alive) co_return false;
    if (!result) {
        {
            auto shown = _showError(QStringList(sensorServiceTexts().message().reboot().failed()), ActionBarKey().rebootError().value());
            co_await std::move(shown);
        }
    }
    co_return result;
}

// --- transfers ------------------------------------------------------------------------------

std::vector<qor::AreaRecord> SensorServiceProvider::_replaceByReadData(
    const std::vector<qor::AreaRecord>& current, const std::map<int, std::vector<qor::LayerRecord>>& read,
    const qor::VntInformation& information) {
    // Merges the layers just read into the current areas and returns a complete list: one area for
    // each number from `first` up to areaCount - 1, with layerCount layers in each. Layers that
    // were not read keep their current content, and gaps are filled with empty ones.
    const int areaCount = information.maxAreas();
    // Falls back to 1 layer and, below, 3 regions when the value is missing. Negative values
    // become 0, since the counts are used as sizes and loop limits.
    const int layerCount = std::max(information._getValue<int>("number_of_layers", 1), 0);
    const int regionCount = std::max(information._getValue<int>("max_regions", 3), 0);
    // With a laser-off area, number 0 is reserved for it and does not appear in the result. An
    // area's position in the list is then its number minus 1.
    const int first = information.hasLaserOffArea() ? 1 : 0;

    std::vector<qor::AreaRecord> base = current;
    // Adds the areas missing at the end. With areaCount 4, first 1 and one area present, n runs
    // over 2 and 3, which leaves three areas for the numbers 1 to 3.
    for (int n = static_cast<int>(base.size()) + first; n < areaCount; ++n) {
        base.push_back(qor::AreaRecord::empty(n, regionCount, layerCount));
    }
    // Pads areas that have too few layers, for instance after a change of sensor. The copy of rows
    // below takes layerCount layers from each area and would run past the end without this step.
    for (auto& area : base) {
        if (area.length() >= layerCount) continue;
        std::vector<qor::LayerRecord> layers;
        for (const auto& layer : area.layers) layers.push_back(layer.clone());
        for (int j = area.length(); j < layerCount; ++j) layers.push_back(qor::LayerRecord::empty(j, regionCount));
        area = qor::AreaRecord(area.areaNumber, layers);
    }

    // Indexed by area number, not by list position, so that the layers read can be put in place
    // directly by their number.
    std::vector<std::vector<qor::LayerRecord>> table(static_cast<std::size_t>(std::max(areaCount, 0)));
    for (int n = 0; n < areaCount; ++n) {
        auto& row = table[static_cast<std::size_t>(n)];
        const int position = n - first;
        // Only happens for number 0 when it is the laser-off area. The row is filled to keep its
        // size regular, but it is not part of the merged result.
        if (position < 0) {
            for (int j = 0; j < layerCount; ++j) row.push_back(qor::LayerRecord::empty(j, regionCount));
            continue;
        }
        const auto& layers = base[static_cast<std::size_t>(position)].layers;
        // Takes areas by position, whatever their own areaNumber says, so the current list has to
        // be in order and without gaps. Layers beyond layerCount are dropped.
        row.assign(layers.begin(), layers.begin() + layerCount);
    }
    for (const auto& [number, layers] : read) {
        // Numbers outside the sensor's geometry are ignored, as is area 0 when it is the laser-off
        // area. The layer ids get the same check below, because both serve as vector indexes.
        if (number < first || number >= areaCount) continue;
        auto& row = table[static_cast<std::size_t>(number)];
        for (const auto& layer : layers) {
            // If the same layer was read more than once, the last one received stays.
            if (layer.id() >= 0 && layer.id() < layerCount) row[static_cast<std::size_t>(layer.id())] = layer;
        }
    }
    std::vector<qor::AreaRecord> merged;
    for (int n = first; n < areaCount; ++n) merged.emplace_back(n, table[static_cast<std::size_t>(n)]);
    return merged;
}

// Reads the areas behind a progress line, collects them in a local state and changes the area
// notifier only when the read has run to its end. The sink sees layers as they arrive, so it can
// have received some from a read that is later discarded.
QCoro::Task<ComStatus> SensorServiceProvider::readAreas(ReadAreaSink sink) {
    const auto alive = _alive;
    const auto information = currentInformation();
    const int areaCount = information->maxAreas();
    const int regionCount = information->_getValue<int>("max_regions", 3);
    const int layerCount = information->_getValue<int>("number_of_layers", 1);
    // A sensor without areas clears the list and succeeds. Without regions, the next test also
    // reports success but leaves the list as it is.
    if (areaCount == 0) {
        _controller.areaNotifier().update({});
        co_return ComStatus::success;
    }
    if (regionCount <= 0) co_return ComStatus::success;
    if (_gone(alive, this)) co_return ComStatus::failure;

    // Shared with the sink, which the controller's steps may still hold after the dialog has
    // ended.
    struct ReadState {
        std::map<int, std::vector<qor::LayerRecord>> read;
        bool timedOut = false;
        bool closed = false;
    };
    auto local = std::make_shared<ReadState>();
    auto localSink = [local, sink = std::move(sink)](const qor::ARResult& result) {
        // Drops results that arrive after the dialog has ended; they would otherwise reach a
        // caller who has already been given the outcome.
        if (local->closed) return;
        if (result.isTimeout) {
            // A timeout is only noted for the final status. It carries no layer to store and is
            // not passed on to the caller's sink.
            local->timedOut = true;
            return;
        }
        local->read[result.areaNumber].push_back(result.layer);
        if (sink) sink(result);
    };

    co_await _beforeTransfer();
    if (_gone(alive, this)) co_return ComStatus::failure;
    // Counts layers, leaving out the laser-off area: 16 areas including that one, with 2 layers
    // each, give 15 * 2 = 30 steps.
    const int total = (information->hasLaserOffArea() ? areaCount - 1 : areaCount) * layerCount;
    auto steps = _controller.readAreas(std::move(localSink));
    auto shownProgress = inputs::StreamBoolExt::showLineProgress(
        std::move(steps), _context, total, sensorServiceTexts().message().readFromSensor().area().progress(),
        inputs::LineProgressOptions{regionCount, false});
    const auto progress = co_await std::move(shownProgress);
    local->closed = true;
    if (!*alive) co_return ComStatus::failure;

    ComStatus status = ComStatus::success;
    // Tested first, so a missing reply is reported as timeout even when the progress line also
    // ended as failed. Nothing that was read is applied in this case either.
    if (local->timedOut) {
        status = ComStatus::timeout;
    } else if (progress.canceled || progress.failed || !_context) {
        // The read did not run to its end: nothing of it is applied.
        status = ComStatus::failure;
    } else {
        // Uses the list as it stands now, after the read, as the base for the merge.
        _controller.areaNotifier().update(
            _replaceByReadData(_controller.areaNotifier().value()->areas, local->read, *information));
        // A read that reached its end with some failed steps still applies the layers received,
        // but reports failure.
        status = progress.allSucceeded ? ComStatus::success : ComStatus::failure;
    }
    // Runs for success, timeout and failure alike, so the hook can undo what the one before the
    // transfer did.
    co_await _afterTransfer();
    co_return status;
}

// Writes layers[i] to areaNumbers[i], then commits if the sensor has that step. The result pairs
// an overall status with the answer for each region reported, so a caller can see what was
// refused. The status is cancel when there is nothing to write or the inputs do not fit.
QCoro::Task<qor::WriteAreaResultList> SensorServiceProvider::writeAreas(std::vector<int> areaNumbers,
                                                                        std::vector<qor::LayerRecord> layers,
                                                                        FailedAreasCallback onFailedAreas) {
    const auto alive = _alive;
    qor::WriteAreaResultList result;
    const auto information = currentInformation();
    const int regionCount = information->_getValue<int>("max_regions", 3);
    if (information->maxAreas() == 0 || regionCount <= 0) {
        result.status = ComStatus::cancel;
        co_return result;
    }
    // Fewer numbers than layers would make the pairing below read past the end. Surplus numbers
    // are accepted and ignored.
    if (areaNumbers.size() < layers.size() || _gone(alive, this)) {
        result.status = ComStatus::cancel;
        co_return result;
    }

    std::vector<std::pair<int, qor::LayerRecord>> pairs;
    for (std::size_t i = 0; i < layers.size(); ++i) pairs.emplace_back(areaNumbers[i], layers[i]);

    // Collects the sensor's answers while the progress line runs. It is shared because the sink
    // may outlive this coroutine's wait, and `closed` then makes it deaf to late answers.
    struct WriteState {
        qor::WriteAreaResultList list;
        bool timedOut = false;
        bool allAccepted = true;
        bool closed = false;
    };
    auto local = std::make_shared<WriteState>();
    auto localSink = [local, regionCount](const qor::AWResult& written) {
        if (local->closed) return;
        if (written.isTimeout) {
            local->timedOut = true;
            return;
        }
        // Records an answer for each region, refused or not. With 3 regions and failedRegions
        // holding 1, the regions 0 and 2 are stored as accepted and 1 as refused, and allAccepted
        // turns false for the whole write.
        for (int i = 0; i < regionCount; ++i) {
            const bool accepted = written.failedRegions.count(i) == 0;
            if (!accepted) local->allAccepted = false;
            local->list._add(written.areaNumber, written.layerId, accepted);
        }
    };

    // Optional because the generator is created inside the try block but used after it. A refusal
    // of the input is thrown by the call itself, so it is caught here, before the hook has run and
    // before a dialog is shown.
    std::optional<QCoro::AsyncGenerator<bool>> steps;
    try {
        // Passes the pairs without moving them, since they are needed again if the commit is
        // refused.
        steps.emplace(_controller.writeAreas(pairs, std::move(localSink)));
    } catch (const std::exception& e) {
        // A layer shorter than the sensor's region count: nothing was sent.
        std::printf("writeAreas refused: %s\n", e.what());
        std::fflush(stdout);
        result.status = ComStatus::failure;
        co_return result;
    }

    co_await _beforeTransfer();
    if (_gone(alive, this)) {
        result.status = ComStatus::failure;
        co_return result;
    }
    auto shownProgress = inputs::StreamBoolExt::showLineProgress(
        std::move(*steps), _context, static_cast<int>(layers.size()),
        sensorServiceTexts().message().writeToSensor().area().progress(), inputs::LineProgressOptions{regionCount, false});
    const auto progress = co_await std::move(shownProgress);
    local->closed = true;
    if (!*alive) {
        result.status = ComStatus::failure;
        co_return result;
    }
    // Taken over before the status is chosen, so the answers received up to a timeout or cancel
    // are returned too.
    result = local->list;

    // The order of these tests matters: a timeout is named as such, then a refusal or an early end
    // stops the commit, and only a complete, accepted write gets as far as commitArea().
    if (local->timedOut) {
        result.status = ComStatus::timeout;
    } else if (progress.canceled || progress.failed || !local->allAccepted) {
        // Some region was refused, or the write did not reach every region: no commit.
        result.status = ComStatus::failure;
    } else if (!information->supportsAreaCommit()) {
        // A sensor without a commit step keeps what it accepted.
        result.status = ComStatus::success;
    } else {
        const auto committed = co_await _controller.commitArea();
        if (!*alive) {
            result.status = ComStatus::failure;
            co_return result;
        }
        // The commit has three outcomes: no value means no reply, true means it was accepted, and
        // false leads to the question which areas were at fault.
        if (!committed) {
            result.status = ComStatus::timeout;
        } else if (*committed) {
            result.status = ComStatus::success;
        } else {
            // Asked only after a refused commit. If this question gets no reply, the status is
            // timeout and the region answers stay as they were.
            const auto check = co_await _controller.checkFailureAreaReply();
            if (!*alive) {
                result.status = ComStatus::failure;
                co_return result;
            }
            if (!check.replied) {
                result.status = ComStatus::timeout;
            } else {
                // The sensor refused the commit. When its failure report names
                // nothing usable (empty, or not matching its own geometry), every
                // written layer counts as failed.
                std::set<qor::FailedArea> failed = check.areas.value_or(std::set<qor::FailedArea>{});
                if (failed.empty()) {
                    // The area number comes from the pair and the layer id from the layer itself,
                    // the same two values that are compared with the responses below.
                    for (const auto& [area, layer] : pairs) failed.insert({area, layer.id()});
                }
                // Called before the responses are changed and before the method returns, with the
                // same set that is used to mark them.
                if (onFailedAreas) onFailedAreas(failed);
                // The regions were accepted one by one before the commit, so their answers still
                // say success. They are turned to failed here for each area and layer named.
                for (const auto& pair : failed) {
                    for (auto& response : result.responses) {
                        if (response.areaNumber != pair.area || response.layerId != pair.layer) continue;
                        for (auto& region : response.regionResponses) region.isSuccess = false;
                        // Stops at the first response for this area and layer.
                        break;
                    }
                }
                result.status = ComStatus::failure;
            }
        }
    }
    co_await _afterTransfer();
    co_return result;
}

// Loads a list behind a progress dialog, with the transfer hooks around it, and returns the status
// given to the callback. The operation's own bool matters here too, unlike in
// _sendAndReceiveThenCheckStatus: a false answer overrides a success code.
QCoro::Task<ComStatus> SensorServiceProvider::_loadParameterListThenCheckStatus(StatusOperation operation,
                                                                                QString title) {
    const auto alive = _alive;
    if (_gone(alive, this)) co_return ComStatus::failure;
    // Empty until a code arrives, and emptied again by an unknown code. Both cases end as failure
    // at the return.
    auto status = std::make_shared<std::optional<ComStatus>>();
    // Takes the operation and the result as parameters, so both live in the coroutine's frame even
    // when the dialog stops waiting for it.
    auto run = [](StatusOperation op, std::shared_ptr<std::optional<ComStatus>> out) -> QCoro::Task<bool> {
        qor::SensorController::StatusCallback callback = [out](const std::string& code) {
            *out = qor::matchComStatus(code);
        };
        auto sent = op(std::move(callback));
        co_return co_await std::move(sent);
    };
    co_await _beforeTransfer();
    if (_gone(alive, this)) co_return ComStatus::failure;
    // Created only after the hook has finished, because the task begins sending as soon as it
    // exists.
    auto running = run(std::move(operation), status);
    auto shownProgress = _showCircular(std::move(running), std::move(title), std::nullopt);
    const bool completed = co_await std::move(shownProgress);
    if (!*alive) co_return ComStatus::failure;
    co_await _afterTransfer();
    if (_gone(alive, this)) co_return ComStatus::failure;
    // A bound that ran out before the reply leaves no success behind.
    if (!completed && *status == ComStatus::success) co_return ComStatus::failure;
    co_return status->value_or(ComStatus::failure);
}

QCoro::Task<ComStatus> SensorServiceProvider::loadParameterList() {
    return _loadParameterListThenCheckStatus(
        [this](auto callback) { return _controller.loadParameterList(std::move(callback)); },
        sensorServiceTexts().message().readFromSensor().sensorSettings().paramList().progress());
}

QCoro::Task<ComStatus> SensorServiceProvider::loadReferenceParameterList() {
    return _loadParameterListThenCheckStatus(
        [this](auto callback) { return _controller.loadReferenceParameterList(std::move(callback)); },
        sensorServiceTexts().message().readFromSensor().referenceArea().paramList().progress());
}

QCoro::Task<ComStatus> SensorServiceProvider::readRegionParameterList() {
    // A sensor without multiple layers has no such list to load. The answer is unknown, and
    // neither the dialog nor the hooks are started.
    if (!currentInformation()->supportsMultiLayer()) co_return ComStatus::unknown;
    StatusOperation operation = [this](qor::SensorController::StatusCallback callback) {
        return _controller.loadRegionParameterList(std::move(callback));
    };
    auto loading = _loadParameterListThenCheckStatus(
        std::move(operation), sensorServiceTexts().message().readFromSensor().regionSettings().paramList().progress());
    co_return co_await std::move(loading);
}

// Puts back values saved before a read that timed out. A caller passes an empty list for the set
// it did not read, which leaves that set alone.
void SensorServiceProvider::_restoreParameters(const std::vector<qor::ParameterDetail>& sensor,
                                               const std::vector<qor::ParameterDetail>& reference) {
    for (const auto& detail : sensor) _controller.parameterNotifier().setDetail(detail);
    for (const auto& detail : reference) _controller.referenceParameterNotifier().setDetail(detail);
}

// Reads the parameters open to the user, one step per name. True means that the read reached its
// end without a timeout and with the screen still there.
QCoro::Task<bool> SensorServiceProvider::readParameters(ParameterSink sink) {
    const auto alive = _alive;
    if (_gone(alive, this)) co_return false;
    std::vector<std::string> names;
    // Without loaded definitions the list of names stays empty, and the read runs with a total of
    // 0.
    if (const auto definitions = _controller.parameterNotifier().definitionsNotifier().value()) {
        for (const auto& definition : *definitions) {
            if (definition.access == qor::AccessType::user) names.push_back(definition.name);
        }
    }
    // Saved before the first request, because the values held by the notifier change while the
    // read runs.
    const auto before = _controller.parameterNotifier().details();
    auto timedOut = std::make_shared<bool>(false);
    auto localSink = [timedOut, sink = std::move(sink)](const qor::CRResult& result) {
        // Notes the timeout and still passes the result on, so the caller's sink sees it too; the
        // sink in readAreas holds it back.
        if (result.isTimeout) *timedOut = true;
        if (sink) sink(result);
    };
    co_await _beforeTransfer();
    if (_gone(alive, this)) co_return false;
    auto steps = _controller.readParameters(names, std::move(localSink));
    auto shownProgress = inputs::StreamBoolExt::showLineProgress(
        std::move(steps), _context, static_cast<int>(names.size()),
        sensorServiceTexts().message().readFromSensor().sensorSettings().params().progress(),
        inputs::LineProgressOptions{1, false});
    const auto progress = co_await std::move(shownProgress);
    if (!*alive) co_return false;
    // A read that ended early (no reply) is not a success, and the values it
    // had read so far are taken back.
    const bool complete = progress.completedAll() && !*timedOut && _context;
    // Only a timeout takes the values back. After a cancel, those already read stay.
    if (*timedOut) _restoreParameters(before, {});
    co_await _afterTransfer();
    co_return complete;
}

// Runs the items one after another behind a progress line and reports each by its index. A timeout
// ends the sequence, while other failures are reported and the next item follows. With five items
// and a timeout in the third, two are reported and the result is timeout.
QCoro::Task<ComStatus> SensorServiceProvider::_sendSpecifiedParametersHelper(
    std::vector<std::function<QCoro::Task<ComStatus>()>> items, std::function<void(std::size_t, bool)> report,
    QString title) {
    const auto alive = _alive;
    if (_gone(alive, this)) co_return ComStatus::failure;
    auto timedOut = std::make_shared<bool>(false);
    // The generator takes the items as parameters, so the functions and what they captured live in
    // its frame while their tasks run. Its body does not start before the progress line asks for
    // the first step.
    auto sequence = [](std::vector<std::function<QCoro::Task<ComStatus>()>> operations,
                       std::function<void(std::size_t, bool)> onItem,
                       std::shared_ptr<bool> flag) -> QCoro::AsyncGenerator<bool> {
        for (std::size_t i = 0; i < operations.size(); ++i) {
            const ComStatus status = co_await operations[i]();
            // An item without a reply is neither reported nor yielded. The flag is what tells the
            // caller afterwards that the sequence ended for this reason.
            if (status == ComStatus::timeout) {
                *flag = true;
                co_return;
            }
            // Any status other than success leaves the item unread.
            const bool failed = status != ComStatus::success;
            if (onItem) onItem(i, failed);
            co_yield !failed;
        }
    };
    // Read before the items are moved into the sequence, after which the vector's size can no
    // longer be relied on.
    const int total = static_cast<int>(items.size());
    co_await _beforeTransfer();
    if (_gone(alive, this)) co_return ComStatus::failure;
    auto steps = sequence(std::move(items), std::move(report), timedOut);
    auto shownProgress = inputs::StreamBoolExt::showLineProgress(std::move(steps), _context, total, std::move(title),
                                                                 inputs::LineProgressOptions{1, false});
    const auto progress = co_await std::move(shownProgress);
    if (!*alive) co_return ComStatus::failure;
    co_await _afterTransfer();
    if (!*alive) co_return ComStatus::failure;
    // Comes before the progress result, since a sequence ended by a timeout would otherwise be
    // reported as a plain failure.
    if (*timedOut) co_return ComStatus::timeout;
    co_return progress.completedAll() && _context ? ComStatus::success : ComStatus::failure;
}

// Reads the reference parameters named in the definitions, one item for each. If the sequence
// times out, the values from before the read are put back; other failures leave what was read.
QCoro::Task<ComStatus> SensorServiceProvider::readAllReferenceParameters(NameResultCallback callback) {
    const auto alive = _alive;
    std::vector<std::string> names;
    if (const auto definitions = _controller.referenceParameterNotifier().definitionsNotifier().value()) {
        for (const auto& definition : *definitions) names.push_back(definition.name);
    }
    const auto before = _controller.referenceParameterNotifier().details();
    std::vector<std::function<QCoro::Task<ComStatus>()>> items;
    // Captures the name by value: the items run later, from the generator, when this loop's
    // variable no longer exists.
    for (const auto& name : names) items.push_back([this, name] { return readReferenceParameter(name); });
    // Keeps its own copy of the names, in the same order as the items, so that index i leads back
    // to the name that was read.
    std::function<void(std::size_t, bool)> report = [names, callback = std::move(callback)](std::size_t i,
                                                                                          bool failed) {
        if (callback) callback(names[i], failed);
    };
    auto reading = _sendSpecifiedParametersHelper(
        std::move(items), std::move(report),
        sensorServiceTexts().message().readFromSensor().referenceArea().params().progress());
    const ComStatus status = co_await std::move(reading);
    if (*alive && status == ComStatus::timeout) _restoreParameters({}, before);
    co_return status;
}

// Works like readAllReferenceParameters, but for the records the caller passes in, and reports the
// record itself with its outcome.
QCoro::Task<ComStatus> SensorServiceProvider::readRegionParametersWithProgress(
    std::vector<qor::RegionParameterRecord> records, RegionResultCallback callback) {
    const auto alive = _alive;
    // Saves the region values as a whole before the read starts; on a timeout they are set back in
    // one call.
    const auto before = _controller.regionParamNotifier().areaData();
    std::vector<std::function<QCoro::Task<ComStatus>()>> items;
    for (const auto& record : records) items.push_back([this, record] { return readRegionParameter(record); });
    std::function<void(std::size_t, bool)> report = [records, callback = std::move(callback)](std::size_t i,
                                                                                            bool failed) {
        if (callback) callback(records[i], failed);
    };
    auto reading = _sendSpecifiedParametersHelper(
        std::move(items), std::move(report),
        sensorServiceTexts().message().readFromSensor().regionSettings().params().progress());
    const ComStatus status = co_await std::move(reading);
    if (*alive && status == ComStatus::timeout) _controller.regionParamNotifier().setDetailValues(before);
    co_return status;
}

// Reads the reference area of each layer behind a progress line. Two flags are filled by the
// callbacks during the read, and a timeout takes precedence over a failed layer in the result.
QCoro::Task<ComStatus> SensorServiceProvider::readReferenceAreas(LayerResultCallback callback) {
    const auto alive = _alive;
    if (_gone(alive, this)) co_return ComStatus::failure;
    const int layerCount = std::max(currentInformation()->_getValue<int>("number_of_layers", 1), 0);
    std::vector<int> layerIds;
    // Layer ids count from 0, so 3 layers give the ids 0, 1 and 2.
    for (int id = 0; id < layerCount; ++id) layerIds.push_back(id);
    auto timedOut = std::make_shared<bool>(false);
    auto failed = std::make_shared<bool>(false);
    co_await _beforeTransfer();
    if (_gone(alive, this)) co_return ComStatus::failure;
    // Remembers a failure across the whole read, as one failed layer is enough to make the result
    // a failure, and passes each layer's outcome on.
    std::function<void(int, bool)> onLayer = [failed, callback = std::move(callback)](int layerId, bool layerFailed) {
        if (layerFailed) *failed = true;
        if (callback) callback(layerId, layerFailed);
    };
    std::function<void()> onTimeout = [timedOut] { *timedOut = true; };
    auto steps = _controller.readReferenceAreas(layerIds, std::move(onLayer), std::move(onTimeout));
    auto shownProgress = inputs::StreamBoolExt::showLineProgress(
        std::move(steps), _context, layerCount,
        sensorServiceTexts().message().readFromSensor().referenceArea().regions().progress(),
        inputs::LineProgressOptions{1, false});
    const auto progress = co_await std::move(shownProgress);
    if (!*alive) co_return ComStatus::failure;
    co_await _afterTransfer();
    if (!*alive) co_return ComStatus::failure;
    if (*timedOut) co_return ComStatus::timeout;
    if (*failed || !progress.completedAll() || !_context) co_return ComStatus::failure;
    co_return ComStatus::success;
}

// --- measurement control ------------------------------------------------------------------

QCoro::Task<qor::MeasurementType> SensorServiceProvider::_measurementType() {
    // Read from the preferences at each start, so a changed setting takes effect with the next
    // start and not in a running measurement.
    const bool useGR = co_await _preferences.useGR().getValue();
    co_return useGR ? qor::MeasurementType::distance : qor::MeasurementType::distanceIntensity;
}

// Stored values outside the range are pulled to its nearest end and not rejected: 0 becomes 1, and
// 9 becomes 4.
QCoro::Task<int> SensorServiceProvider::_grouping() {
    const auto grouping = co_await _preferences.grouping().getValue();
    // Steps grouped per single shot: 1 to 4 (default 1).
    co_return static_cast<int>(std::clamp<long long>(grouping, 1, 4));
}

// Stops without the hook of the public stopAcquisition(). The bound keeps a sensor that does not
// answer from holding up a start for good. Both a timeout and a refused stop give false, but only
// the timeout is logged.
QCoro::Task<bool> SensorServiceProvider::_stopControllerAcquisition() {
    auto stopping = BoundedWait::within(_controller.stopAcquisition(), _timing.stopAcquisitionBound);
    const auto stopped = co_await std::move(stopping);
    if (!stopped) sensorServiceLog("stop acquisition: no end in time");
    co_return stopped.value_or(false);
}

// Chooses the way of measuring by the link. The grouping and the layer id count over Bluetooth
// only, and checkFirstScan counts for the other links only.
QCoro::Task<bool> SensorServiceProvider::_startMeasurement(qor::MeasurementType type, int grouping,
                                                           bool checkFirstScan) {
    if (_controller.commType() == CommType::bluetooth) {
        co_return co_await _controller.startHandshakeAcquisition(type, grouping, _currentAcquisitionLayerId);
    }
    co_return co_await _controller.startAcquisition(type, checkFirstScan);
}

// A start of the measurement under way: what it applies once it has resolved it, and its
// end, which the starts asked meanwhile wait for.
struct SensorServiceProvider::RunningStart {
    // Compared with _startsBegun by the waiters, to find out whether a newer start has begun
    // since.
    unsigned long long number = 0;
    // Filled in by _startAcquisitionOnce once the mode is settled. It stays empty if neither the
    // caller nor the root state names one.
    std::optional<bool> protection;
    bool checkFirstScan = false;
    std::shared_ptr<IsolateCompletion> done = std::make_shared<IsolateCompletion>();
};

// One start at a time. A start asked while another is under way (the monitor's view switch
// beside the connection's own last step, say) waits for that start to end. When nothing
// began since and that start succeeded with what this one asks for, its outcome is the
// answer and no second scan loop is started; otherwise (another protection, a first scan
// to check, a failure) this start runs with its own settings.
QCoro::Task<bool> SensorServiceProvider::startAcquisition(std::optional<bool> protection, bool checkFirstScan) {
    const auto alive = _alive;
    while (_runningStart) {
        // A copy of the pointer, since _runningStart is cleared when that start ends and its
        // settings are still needed after the wait.
        const auto running = _runningStart;
        // No value means that the bound ran out; otherwise this is the success or failure of the
        // start waited for.
        const auto outcome = co_await IsolateCompletion::wait(running->done, _timing.runningStartBound);
        if (!*alive) co_return false;
        if (!outcome) {
            std::printf("startAcquisition: the start under way did not end within %lld ms; starting anyway\n",
                        static_cast<long long>(_timing.runningStartBound.count()));
            break;
        }
        if (_runningStart) continue;  // another waiter began its own start meanwhile
        // If the start waited for had number 4 and _startsBegun is now 5, a newer start has begun
        // and ended meanwhile. The outcome of number 4 then no longer describes the sensor, and
        // this call starts anew.
        if (running->number != _startsBegun || !*outcome) break;
        // Resolved in the same way as in _startAcquisitionOnce, so that like is compared with
        // like. If it stays empty, the caller has no wish, and the mode of the other start is
        // accepted.
        const std::optional<bool> asked = protection ? protection : _rootState.workProtection();
        const bool sameProtection = !asked || asked == running->protection;
        // A start that checked its first scan also serves a caller who did not ask for it, but not
        // the other way round.
        const bool firstScanChecked = !checkFirstScan || running->checkFirstScan;
        if (sameProtection && firstScanChecked) co_return true;
        break;
    }
    // No await stands between leaving the loop and storing the new start below. Of several waiters
    // on the same thread, the first one to get here is therefore seen by the others.
    auto running = std::make_shared<RunningStart>();
    running->number = ++_startsBegun;
    running->checkFirstScan = checkFirstScan;
    _runningStart = running;
    // Ends the start whatever way the coroutine ends (the service gone included), so that no
    // waiter is left waiting for it.
    struct Ending {
        std::shared_ptr<bool> alive;
        SensorServiceProvider* self;
        std::shared_ptr<RunningStart> running;
        bool outcome = false;
        ~Ending() {
            // Clears the entry only if it is still this start. After a wait that ran out, a newer
            // start may have taken its place and must stay registered.
            if (*alive && self->_runningStart == running) self->_runningStart.reset();
            // Done outside the test above, because waiters have to be released even when the
            // service has gone. The outcome is false unless the line after the struct has set it.
            running->done->complete(outcome);
        }
    } ending{alive, this, running};
    // Stored in the guard before the function returns, so its destructor hands the real outcome to
    // the waiters. An exception leaves it at false.
    ending.outcome = co_await _startAcquisitionOnce(running, protection, checkFirstScan);
    co_return ending.outcome && *alive;
}

// Carries out one start: settings, stop, protection mode, measurement. An error text is shown when
// a step fails, so callers of startAcquisition need not show one for the start itself.
QCoro::Task<bool> SensorServiceProvider::_startAcquisitionOnce(std::shared_ptr<RunningStart> running,
                                                               std::optional<bool> protection, bool checkFirstScan) {
    const auto alive = _alive;
    const auto type = co_await _measurementType();
    if (!*alive) co_return false;
    const int grouping = co_await _grouping();
    if (!*alive) co_return false;
    // Tested before the stop, so a sensor in the error state is left as it is and the user sees
    // its status code.
    if (state() == SensorState::error) {
        co_await _showStatusError();
        co_return false;
    }
    // The answer is not used: the start goes on even if the old acquisition did not end in time.
    co_await _stopControllerAcquisition();
    if (!*alive) co_return false;
    if (!protection) protection = _rootState.workProtection();
    // Published for the starts waiting on this one, which compare it with the mode they want.
    running->protection = protection;
    bool started = true;
    // Without a wish from the caller or the root state, the sensor's present mode is kept and the
    // measurement starts directly.
    if (protection) {
        started = co_await changeProtectionMode(*protection);
        if (!*alive) co_return false;
    }
    if (started) {
        started = co_await _startMeasurement(type, grouping, checkFirstScan);
        if (!*alive) co_return false;
        if (started) co_return true;
    }
    // The state is looked at again, since the mode change may have brought the sensor into the
    // error state. Its own status then says more than the general connection text.
    if (state() == SensorState::error) {
        co_await _showStatusError();
    } else {
        {
            auto shown = _showError(QStringList(sensorServiceTexts().message().measurement().connectionError()));
            co_await std::move(shown);
        }
    }
    co_return false;
}

QCoro::Task<bool> SensorServiceProvider::stopAcquisition() {
    // Called before the stop is sent. Starts and simulations go directly to
    // _stopControllerAcquisition, so their internal stops do not trigger this hook.
    if (_stopAcquisitionHook) _stopAcquisitionHook();
    co_return co_await _stopControllerAcquisition();
}

// Brings the sensor into the wanted mode and confirms it. A sensor in the error state is not asked
// at all, and one already in the mode succeeds without a command.
QCoro::Task<bool> SensorServiceProvider::changeProtectionMode(bool protection) {
    const auto alive = _alive;
    if (state() == SensorState::error) co_return false;
    const SensorState target = protection ? SensorState::protectionMode : SensorState::noProtectionMode;
    if (state() == target) co_return true;
    // Awaited one by one: an await inside a conditional expression is not safe with this compiler.
    bool sent = false;
    if (protection) {
        sent = co_await _controller.toProtectionMode();
    } else {
        sent = co_await _controller.toNoProtectionMode();
    }
    if (!*alive || !sent) co_return false;
    // An accepted command does not yet prove the change. The status is loaded afresh, and only a
    // state equal to the target counts as success.
    const bool loaded = co_await _controller.loadStatus();
    if (!*alive) co_return false;
    co_return loaded && state() == target;
}

// Sets the layer id that _startMeasurement sends over Bluetooth, so it has to be called before the
// start it is meant for.
void SensorServiceProvider::setCurrentAcquisitionLayerId(bool isBluetooth, int layerIndex) {
    if (!isBluetooth) {
        _currentAcquisitionLayerId = 0;
        return;
    }
    const int layerMode = currentInformation()->layerMode();
    // A layer mode other than 0 fixes the layer and the index is ignored. Otherwise the index
    // counted from 0 becomes an id counted from 1: index 0 gives 1 and index 2 gives 3.
    _currentAcquisitionLayerId = layerMode != 0 ? layerMode : layerIndex + 1;
}

// Sends a simulation request and refreshes the information. The return value tells only whether
// the request was accepted; the results of the reload and the restart do not change it.
QCoro::Task<bool> SensorServiceProvider::requestSimulation(bool stopAndRestart, std::optional<int> inputValue,
                                                           std::optional<int> outputValue, bool toFaultState) {
    const auto alive = _alive;
    if (stopAndRestart) {
        co_await _stopControllerAcquisition();
        if (!*alive) co_return false;
    }
    const bool accepted = co_await _controller.simulation(inputValue, outputValue, toFaultState);
    if (!*alive) co_return false;
    if (toFaultState) {
        // The pause comes before the reload, so the state that is read is the one after the wait
        // and not the one at the time of the request.
        co_await _delay.execute(_timing.faultStatePause);
        if (!*alive) co_return false;
    }
    co_await _controller.loadInformation();
    if (!*alive) co_return false;
    // Restarts even if the simulation was refused, since the measurement was stopped above in
    // either case.
    if (stopAndRestart) co_await startAcquisition();
    co_return accepted;
}

// Recovers from a measurement without data. If the sensor still answers and reports an error, its
// status is shown and the link stays. Otherwise the link is closed and made again, and the
// measurement is started once more.
QCoro::Task<> SensorServiceProvider::onMeasurementTimeout() {
    const auto alive = _alive;
    const bool loaded = co_await loadStatus();
    if (!*alive) co_return;
    if (loaded && state() == SensorState::error) {
        co_await _showStatusError();
        co_return;
    }
    co_await disconnect();
    if (!*alive) co_return;
    const bool connected = co_await connect();
    if (!*alive) co_return;
    if (!connected) {
        {
            auto shown = _showError(QStringList(sensorServiceTexts().message().measurement().connectionError()));
            co_await std::move(shown);
        }
        co_return;
    }
    // When this hook is set, it takes over what follows a new connection, and the default steps
    // below are skipped.
    if (_reconnectedHook) {
        // The start-up closes the link itself when a read fails; a measurement that did not
        // start leaves it closed as well.
        const bool started = co_await _reconnectedHook();
        if (!*alive) co_return;
        // Tests the link first because the hook may already have closed it.
        if (!started && isConnecting()) co_await disconnect();
        co_return;
    }
    // Refreshes the state after the new connection; the protection mode for the restart below is
    // taken from it.
    co_await loadInformation();
    if (!*alive) co_return;
    if (_controller.commType() == CommType::bluetooth) {
        co_await _controller.authenticateBluetooth(std::nullopt);
        if (!*alive) co_return;
    }
    // Passes the mode the sensor reports instead of leaving it to the root state, and asks for the
    // first scan to be checked, as a link alone does not prove that data flows again.
    const bool started = co_await startAcquisition(state() == SensorState::protectionMode, true);
    if (!*alive) co_return;
    if (!started) co_await disconnect();
}

QCoro::Task<> SensorServiceProvider::onMeasurementReceiveError() {
    const auto alive = _alive;
    auto waiting = waitForMeasurementSuccess();
    // The dialog's bound limits the recovery as a whole, so it can end before the tries in
    // waitForMeasurementSuccess are used up.
    auto progress =
        _showCircular(std::move(waiting), sensorServiceTexts().message().loadInfo().waitForReady(), std::nullopt);
    const bool recovered = co_await std::move(progress);
    if (!*alive || recovered) co_return;
    if (_context) {
        // Told without waiting for the user.
        UnhandledError::over(_context).start(
            _dialog->showError(QStringList(sensorServiceTexts().message().measurement().connectionError())));
    }
    // Runs while the message may still be open, so the link is closed without waiting for the
    // user. It also runs when there is no screen to show a message on.
    co_await disconnect();
}

// Tries to get the measurement going again, up to receiveErrorTries times, and answers true at the
// first start that succeeds. No error text is shown here; that is left to
// onMeasurementReceiveError.
QCoro::Task<bool> SensorServiceProvider::waitForMeasurementSuccess() {
    const auto alive = _alive;
    const auto type = co_await _measurementType();
    if (!*alive) co_return false;
    const int grouping = co_await _grouping();
    if (!*alive) co_return false;
    // Remembered before the first try, so later tries aim at the original mode even if the state
    // changes in between.
    const bool protection = state() == SensorState::protectionMode;
    for (int attempt = 0; attempt < _timing.receiveErrorTries; ++attempt) {
        // Started without waiting for its answer.
        UnhandledError::over(_context).start(_controller.stopAcquisition());
        // Answers false at once while the sensor is in the error state. Such a try sends no start
        // and goes straight to the pause.
        const bool changed = co_await changeProtectionMode(protection);
        if (!*alive) co_return false;
        if (changed) {
            const bool started = co_await _startMeasurement(type, grouping, true);
            if (!*alive) co_return false;
            if (started) co_return true;
        }
        // Follows each failed try, the last one included, so a false answer comes only after a
        // final pause.
        co_await _delay.execute(_timing.receiveErrorPause);
        if (!*alive) co_return false;
    }
    co_return false;
}

}  // namespace app
