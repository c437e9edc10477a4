/*
 * Builds the recording and replay objects over the root page's shared state and feeds arriving
 * scans to the recorder. The recorder pulls what it needs through callbacks, while scans are
 * pushed to it by a subscription to the measurement notifier. Construction runs from the log
 * writer and settings dialog to the recorder that refers to them, and subscribes last; destruction
 * starts by ending that subscription.
 */
#include "Page/Main/RootRecordingState.h"

#include <QPointer>

#include "File/SerializableView.h"
#include "Page/Logger/LogHeaderText.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/Dialog/IgnoreMaxTimeNotice.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Main/WatchedFlag.h"

namespace app {

RootRecordingState::RootRecordingState(RootPage& root, engine::Messenger* messenger)
    : _root(root), _loadTarget(root) {
    RootSensorState& sensor = _root.sensorState();
    RootPageNotifier& state = _root.sharedState().rootPageNotifier();
    _logger = std::make_unique<Logger>(_root.hardwareAccessor(), messenger);

    HardwareAccessor* hardware = &_root.hardwareAccessor();
    LoggingSettingsDialog::Operation disableIme = [hardware]() -> QCoro::Task<> { co_await hardware->disableIME(); };
    LoggingSettingsDialog::Operation showMessage = [this, &state]() -> QCoro::Task<> {
        // Lives in the coroutine's frame, so it stays valid while the notice is awaited.
        const WatchedFlag shown{[&state] { return state.showedIgnoreMaxTimeMessage(); },
                                [&state](std::function<void()> listener) { return state.listen(std::move(listener)); },
                                [&state](bool value) {
                                    // The shared flag can only be raised, so a false is ignored.
                                    if (value) state.setShowedIgnoreMaxTimeMessage();
                                }};
        co_await IgnoreMaxTimeNotice::showOnce(QPointer<QWidget>(&_root), shown);
    };
    _settingsDialog = std::make_unique<LoggingSettingsDialog>(_root.preferences(), std::move(disableIme),
                                                              std::move(showMessage), &_root);
    _settingsAdapter = std::make_unique<RootLoggingSettingsDialog>(*_settingsDialog);

    LogRecorderSources sources;
    // The sources are callbacks, so the recorder gets the value at the time of each call, not the
    // one at construction. They refer to the root's objects, which must outlive the recorder.
    sources.isConnected = [&sensor] { return sensor.connectingNotifier().value(); };
    sources.information = [&sensor] { return sensor.sensorInformationNotifier().value(); };
    sources.latestScan = [&sensor] { return sensor.measurementDataNotifier().value(); };
    sources.isBluetooth = [&state] { return state.commType() == qor::CommType::bluetooth; };
    // The header holds what the sensor holds: its areas, region parameters, sensor
    // parameters and reference area, as last read or written.
    sources.header = [this, &sensor](const qor::VntInformation& information, int grouping) {
        const qor::SerializableView<qor::SensorParameterNotifier> settings(sensor.sensorParameterNotifier());
        const std::string appName = AppInfo::isProductNameSet() ? AppInfo::productName().toStdString() : std::string();
        const std::string version = AppInfo::isVersionSet() ? AppInfo::version().toStdString() : std::string();
        return LogHeaderText::build(appName, version, information, grouping,
                                    _root.editState().areaModel().getOriginalAreaData(),
                                    sensor.regionParameterNotifier().areaData(), settings, nullptr);
    };
    // Dereferences the logger and takes a bare pointer to the adapter, so both must exist by now
    // and outlive the recorder; the declaration order of the members ensures the latter.
    _recorder = std::make_unique<LogRecorder>(*_logger, _notifier, _root.preferences(), _settingsAdapter.get(),
                                              _keepAwake, std::move(sources));

    // The layer count is asked for when needed, since the area model can change after
    // construction.
    _player = std::make_unique<LogPlayerNotifier>(sensor.measurementDataNotifier(),
                                                  [this] { return _root.editState().areaModel().layerCount(); });
    _extractor = std::make_unique<LogExtractor>(_root.hardwareAccessor(), messenger, _loadTarget,
                                                QPointer<QWidget>(&_root));

    // Subscribed last, so that no scan can arrive before the recorder exists.
    _scans = sensor.measurementDataNotifier().listen([this] {
        // Replayed records come through the same notifier as live scans, so they reach this
        // listener too; in any state but running a scan is passed over.
        if (_notifier.state() != LoggingState::running) return;
        // The notifier does not wait for the write: the task is started here and runs on by
        // itself.
        UnhandledError::over(&_root).start(_recorder->writeScanData(QPointer<QWidget>(&_root)));
    });
}

// Scans are cut off first, then the loader goes before the player it fills. The dialog is closed
// while the recorder still exists; the remaining members then go in reverse order of declaration,
// the recorder before the adapter, dialog and logger it uses.
RootRecordingState::~RootRecordingState() {
    _scans.reset();
    _extractor.reset();
    _player.reset();
    if (_settingsDialog) _settingsDialog->close();
}

}  // namespace app
