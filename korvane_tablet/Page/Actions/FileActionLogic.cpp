#include "Page/Actions/FileActionLogic.h"

#include "Page/Logger/LogRecorder.h"
#include "Page/Logger/LoggerNotifier.h"
#include "Page/Preference/LocalDatabaseProvider.h"

namespace app {

FileActionLogic::FileActionLogic(LogRecorder& recorder, LoggerNotifier& notifier, LocalDatabaseProvider& preferences,
                                 ResumeMeasurement resumeMeasurement)
    : _recorder(recorder),
      _notifier(notifier),
      _preferences(preferences),
      _resumeMeasurement(std::move(resumeMeasurement)) {}

QCoro::Task<> FileActionLogic::startLogging(QPointer<QWidget> context) {
    if (_notifier.isRecording()) co_return;
    if (_resumeMeasurement && !co_await _resumeMeasurement()) co_return;

    const bool skipDialog = co_await _preferences.notShowLoggingSetting().getValue() &&
                            !(co_await _preferences.qlxFolderPath().getValue()).isEmpty();
    if (!skipDialog && !co_await _recorder.showSettingDialog()) {
        _notifier.setState(LoggingState::stopped);
        co_return;
    }
    if (!context) co_return;

    const QString folder = co_await _preferences.qlxFolderPath().getValue();
    const QString label = co_await _preferences.qlxFileLabel().getValue();
    const int maxTime = static_cast<int>(co_await _preferences.maxLoggingTime().getValue());
    const bool ignoreMaxTime = co_await _preferences.isIgnoreMaxTime().getValue();
    const int splitMinutes = static_cast<int>(co_await _preferences.splitMinutes().getValue());
    const bool started = co_await _recorder.start(context, label, folder, ignoreMaxTime, maxTime, splitMinutes);
    _notifier.setState(started ? LoggingState::running : LoggingState::stopped);
}

QCoro::Task<> FileActionLogic::stopLogging(QPointer<QWidget> context) {
    co_await _recorder.stop(context);
}

}  // namespace app
