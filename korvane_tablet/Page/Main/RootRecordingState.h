#pragma once

#include <memory>

#include "Common/Subscription.h"
#include "Page/Logger/KeepAwake.h"
#include "Page/Logger/LogRecorder.h"
#include "Page/Logger/Logger.h"
#include "Page/Logger/LoggerNotifier.h"
#include "Page/Main/Dialog/LoggingSettingsDialog.h"
#include "Page/Main/RootLoggingSettingsDialog.h"

namespace engine {
class Messenger;
}

namespace app {

class RootPage;

// Level 3 of the root page's shared state, the recording: the recording state, the
// log writer, the settings dialog and the recorder over them. Every scan that
// arrives while a recording runs becomes one record.
class RootRecordingState {
public:
    RootRecordingState(RootPage& root, engine::Messenger* messenger);
    ~RootRecordingState();
    RootRecordingState(const RootRecordingState&) = delete;
    RootRecordingState& operator=(const RootRecordingState&) = delete;

    LoggerNotifier& notifier() { return _notifier; }
    LogRecorder& recorder() { return *_recorder; }
    LoggingSettingsDialog& settingsDialog() { return *_settingsDialog; }

private:
    RootPage& _root;
    LoggerNotifier _notifier;
    KeepAwake _keepAwake;
    std::unique_ptr<Logger> _logger;
    std::unique_ptr<LoggingSettingsDialog> _settingsDialog;
    std::unique_ptr<RootLoggingSettingsDialog> _settingsAdapter;
    std::unique_ptr<LogRecorder> _recorder;
    qor::Subscription _scans;
};

}  // namespace app
