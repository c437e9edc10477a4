#pragma once

#include <memory>

#include "Common/Subscription.h"
#include "Page/Logger/KeepAwake.h"
#include "Page/Logger/LogRecorder.h"
#include "Page/Logger/Logger.h"
#include "Page/Logger/LoggerNotifier.h"
#include "Page/Main/ContentView/MonitorMode/LogExtractor.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/Dialog/LoggingSettingsDialog.h"
#include "Page/Main/RootLogLoadTarget.h"
#include "Page/Main/RootLoggingSettingsDialog.h"

namespace engine {
class Messenger;
}

namespace app {

class RootPage;

// Level 3 of the root page's shared state, the recording: the recording state, the
// log writer, the settings dialog and the recorder over them. Every scan that
// arrives while a recording runs becomes one record. Beside it the replay: the log
// player, which shows a record by publishing it as the latest scan, and the loader
// that reads a scan log into it.
class RootRecordingState {
public:
    RootRecordingState(RootPage& root, engine::Messenger* messenger);
    ~RootRecordingState();
    RootRecordingState(const RootRecordingState&) = delete;
    RootRecordingState& operator=(const RootRecordingState&) = delete;

    LoggerNotifier& notifier() { return _notifier; }
    LogRecorder& recorder() { return *_recorder; }
    Logger& logger() { return *_logger; }
    LoggingSettingsDialog& settingsDialog() { return *_settingsDialog; }
    LogPlayerNotifier& player() { return *_player; }
    LogExtractor& logExtractor() { return *_extractor; }

private:
    RootPage& _root;
    LoggerNotifier _notifier;
    KeepAwake _keepAwake;
    std::unique_ptr<Logger> _logger;
    std::unique_ptr<LoggingSettingsDialog> _settingsDialog;
    std::unique_ptr<RootLoggingSettingsDialog> _settingsAdapter;
    std::unique_ptr<LogRecorder> _recorder;
    std::unique_ptr<LogPlayerNotifier> _player;
    RootLogLoadTarget _loadTarget;
    std::unique_ptr<LogExtractor> _extractor;
    qor::Subscription _scans;
};

}  // namespace app
