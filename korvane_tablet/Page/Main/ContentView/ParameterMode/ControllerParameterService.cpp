/*
 * Turns the parameter pages' requests into calls on one SensorController and puts the bulk reads
 * and the reboot behind progress displays. Replies to single requests come as text codes through
 * callbacks, and statusOf() reduces them to a ComStatus. Reconnecting and rebooting suspend
 * several times, so these coroutines hold a copy of the shared _alive flag and check it before
 * they touch members again. The controller is held by reference and must outlive the service.
 */
#include "Page/Main/ContentView/ParameterMode/ControllerParameterService.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

#include "Dialog/Extension/FutureObjectExt.h"
#include "Dialog/Extension/StreamBoolExt.h"
#include "Dialog/MessageDialog.h"
#include "VntLib/Controller/SensorController.h"
#include "i18n/LocaleSettings.h"

namespace app {

ControllerParameterService::ControllerParameterService(qor::SensorController& controller,
                                                       std::function<std::string()> address)
    : _controller(controller), _address(std::move(address)) {}

bool ControllerParameterService::isConnected() const { return _controller.connectingNotifier().value(); }

qor::Subscription ControllerParameterService::listenConnected(std::function<void()> listener) {
    return _controller.connectingNotifier().listen(std::move(listener));
}

std::shared_ptr<const qor::VntInformation> ControllerParameterService::information() const {
    return _controller._info();
}

qor::SensorParameterNotifier& ControllerParameterService::parameterNotifier() { return _controller.parameterNotifier(); }

qor::RegionParameterNotifier& ControllerParameterService::regionParameterNotifier() {
    return _controller.regionParamNotifier();
}

qor::ComStatus ControllerParameterService::statusOf(const std::string& code) {
    if (code.empty()) return qor::ComStatus::timeout;
    return qor::matchComStatus(code).value_or(qor::ComStatus::failure);
}

QCoro::Task<bool> ControllerParameterService::readParameters(QWidget* context,
                                                             std::function<void(const qor::CRResult&)> results) {
    std::vector<std::string> names;
    for (const auto& definition : _controller.parameterNotifier().parameter().definitions()) {
        // Only definitions with user access are requested; the others count neither in the request
        // list nor in the progress total.
        if (definition.access == qor::AccessType::user) names.push_back(definition.name);
    }
    bool timedOut = false;
    // The sink writes to timedOut by reference. That holds because this coroutine's frame stays
    // alive until the progress it awaits has finished.
    qor::SensorController::Sink<qor::CRResult> sink = [&timedOut, results](const qor::CRResult& result) {
        if (result.isTimeout) timedOut = true;
        if (results) results(result);
    };
    const auto& texts = LocaleSettings::instance().currentTranslations().message().readFromSensor();
    // The count has to be taken before names is moved into readParameters() below.
    const int total = static_cast<int>(names.size());
    const QString title = texts.sensorSettings().params().progress();
    const inputs::LineProgressOptions options{.perIncrement = 1, .visibleCancel = false};
    auto steps = _controller.readParameters(std::move(names), std::move(sink));
    const auto state = co_await inputs::StreamBoolExt::showLineProgress(std::move(steps), context, total, title, options);
    // A time-out noted by the sink makes the result false even if the progress counts as
    // completed.
    co_return state.completedAll() && !timedOut;
}

QCoro::Task<qor::ComStatus> ControllerParameterService::writeParameter(qor::ParameterDetail detail) {
    // The code starts empty, so if the callback never runs, statusOf() reports a time-out rather
    // than a failure.
    std::string code;
    co_await _controller.writeParameter(std::move(detail), [&code](const std::string& status) { code = status; });
    co_return statusOf(code);
}

QCoro::Task<bool> ControllerParameterService::loadInformation() { return _controller.loadInformation(); }

QCoro::Task<> ControllerParameterService::disconnect() { return _controller.disconnect(); }

QCoro::Task<bool> ControllerParameterService::reconnect(std::chrono::milliseconds waitTime) {
    // The copy keeps the flag readable after the service is destroyed, when its destructor has set
    // it to false. Each check follows a suspension and comes before the next use of _controller or
    // _address, which would otherwise be reached through a dead object.
    const auto alive = _alive;
    co_await _controller.disconnect();
    if (!*alive) co_return false;
    co_await QCoro::sleepFor(waitTime);
    if (!*alive) co_return false;
    // The address is asked for only now, after the disconnection and the wait, so it is the one
    // current at this moment. Without an address function an empty string is passed.
    const bool connected = co_await _controller.connect(_address ? _address() : std::string(), _controller.commType());
    if (!*alive || !connected) co_return false;
    // Over Bluetooth a connection alone is not enough for success: the result is then that of the
    // authentication.
    if (_controller.commType() == qor::CommType::bluetooth) {
        co_return co_await _controller.authenticateBluetooth(std::nullopt);
    }
    co_return true;
}

QCoro::Task<bool> ControllerParameterService::requestReboot(QWidget* context, bool autoReconnect,
                                                            std::chrono::milliseconds waitTime) {
    const auto alive = _alive;
    // The screen can close during any of the waits below, so it is tracked by a QPointer and
    // tested again before each dialog.
    QPointer<QWidget> screen(context);
    // Protection mode is left before the reboot is requested.
    if (_controller.stateNotifier().value() == qor::SensorState::protectionMode) {
        co_await _controller.toNoProtectionMode();
        if (!*alive) co_return false;
    }
    // Reconnection is asked for only while there is a screen. With autoReconnect true and a screen
    // that closed during the mode change, the controller is told not to reconnect and the reboot
    // runs without a progress display.
    const bool reconnect = autoReconnect && screen;
    bool ok = false;
    if (screen) {
        const auto& texts = LocaleSettings::instance().currentTranslations();
        ok = co_await inputs::FutureObjectExt::showCircularProgress(_controller.reboot(reconnect, waitTime), screen,
                                                                    texts.message().reboot().progress());
    } else {
        ok = co_await _controller.reboot(reconnect, waitTime);
    }
    if (!*alive) co_return false;
    if (!ok && screen) {
        const auto& texts = LocaleSettings::instance().currentTranslations();
        const QStringList lines(texts.message().reboot().failed());
        co_await inputs::MessageDialog(screen).showError(lines);
    }
    co_return ok;
}

QCoro::Task<bool> ControllerParameterService::changeProtectionMode(bool toProtection) {
    if (toProtection) return _controller.toProtectionMode();
    return _controller.toNoProtectionMode();
}

namespace {

// One region-parameter read per record; a time-out ends the sequence and sets `stopped`.
QCoro::AsyncGenerator<bool> controllerParameterServiceRegionReads(
    qor::SensorController& controller, std::vector<qor::RegionParameterRecord> list,
    IParameterSensorService::RegionReadCallback report, bool& stopped) {
    for (const auto& record : list) {
        // The code is declared inside the loop so that each record starts empty; otherwise a
        // record without a reply would take over the status of the one before it.
        std::string code;
        co_await controller.readRegionParameter(record, [&code](const std::string& status) { code = status; });
        const qor::ComStatus status = ControllerParameterService::statusOf(code);
        // Leaves before the report and the yield, so the record that timed out is neither reported
        // nor counted. With three records and a time-out on the second, there is one report and
        // one yield, and the third is not requested.
        if (status == qor::ComStatus::timeout) {
            stopped = true;
            co_return;
        }
        // A failure does not end the sequence. A status that is neither success nor failure is
        // reported as not failed, yet still yields false.
        if (report) report(record, status == qor::ComStatus::failure);
        co_yield status == qor::ComStatus::success;
    }
}

}  // namespace

QCoro::Task<qor::ComStatus> ControllerParameterService::readRegionParametersWithProgress(
    QWidget* context, std::vector<qor::RegionParameterRecord> records, RegionReadCallback callback) {
    bool timedOut = false;
    const int total = static_cast<int>(records.size());
    const auto& texts = LocaleSettings::instance().currentTranslations().message().readFromSensor();
    const QString title = texts.regionSettings().params().progress();
    const inputs::LineProgressOptions options{.perIncrement = 1, .visibleCancel = false};
    // The generator refers to timedOut in this frame and sets it through its stopped parameter, so
    // the variable has to outlive the sequence.
    auto steps = controllerParameterServiceRegionReads(_controller, std::move(records), std::move(callback), timedOut);
    const auto state = co_await inputs::StreamBoolExt::showLineProgress(std::move(steps), context, total, title, options);
    // Checked first because a sequence cut short by a time-out would otherwise be reported as a
    // plain failure.
    if (timedOut) co_return qor::ComStatus::timeout;
    co_return state.completedAll() ? qor::ComStatus::success : qor::ComStatus::failure;
}

QCoro::Task<qor::ComStatus> ControllerParameterService::writeRegionParameter(qor::RegionParameterRecord record) {
    std::string code;
    co_await _controller.writeRegionParameter(std::move(record), [&code](const std::string& status) { code = status; });
    co_return statusOf(code);
}

}  // namespace app
