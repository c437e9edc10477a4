#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "Common/ObservableValue.h"
#include "File/QlxLog/QlxContents.h"
#include "Isolate/IsolateCompletion.h"
#include "Page/Logger/ParseIsolateWrapper.h"
#include "Page/Logger/ReadIsolateWrapper.h"
#include "Page/Main/ContentView/MonitorMode/ActivityResult.h"

namespace engine {
class Messenger;
}

namespace app {

class HardwareAccessor;
class ILogLoadTarget;
class LogPlayerNotifier;
class LogReadProgressDialog;

// Loads a scan-log file into memory for replay: asks whether unsaved edits may go,
// lets the user choose the file, checks its model, reads it on the read worker and
// parses it on the parse worker behind a progress dialog with Cancel.
class LogExtractor {
public:
    LogExtractor(HardwareAccessor& hardware, engine::Messenger* messenger, ILogLoadTarget& target,
                 QPointer<QWidget> context);
    ~LogExtractor();
    LogExtractor(const LogExtractor&) = delete;
    LogExtractor& operator=(const LogExtractor&) = delete;

    // true: a log was read and is in contents() (apply it next), completely or up to
    // a damaged end (endDamaged()); false: the load failed without a message of its
    // own (the caller shows the read-failed error); none: nothing more to do.
    QCoro::Task<std::optional<bool>> perform(LogPlayerNotifier& player);

    // The whole load as its callers run it (browse button, opening a scan log at
    // start): file selection refused meanwhile, perform, then apply or report. A log
    // whose end was damaged is applied with the records before the damage, and then
    // the read-failed error says that the rest was left out.
    QCoro::Task<> loadAndApply(LogPlayerNotifier& player);
    // After a load that failed unexpectedly: the file selection allowed again and the
    // applying flag down, so the next load can start.
    void giveBackAfterFailure(LogPlayerNotifier& player);

    qor::QlxContents& contents() { return *_contents; }
    // Bytes of the lines read so far (each line's UTF-8 bytes and its line end).
    const qor::ObservableValue<qint64>& progress() const { return _progress; }
    qor::Subscription listenProgress(std::function<void()> listener) { return _progress.listen(std::move(listener)); }
    bool hasFailed() const { return _hasFailed; }
    // The last read stopped short of the file's end: the file was cut off inside a
    // record (a power loss or a kill while recording) or holds a line that is not
    // valid. The whole records before that place were read.
    bool endDamaged() const { return _endDamaged; }
    ILogLoadTarget& target() { return _target; }

private:
    QCoro::Task<ActivityResult> _select(LogPlayerNotifier& player);
    QCoro::Task<QStringList> _readHeader(QString path);
    // Starts the read and parse workers on the chosen file and the reading; false when
    // a worker did not start. A failure of the read or the parse is held back until
    // _headerAccepted.
    QCoro::Task<bool> _startRead(qint64 size, LogPlayerNotifier& player);
    // The header was checked and the load goes on: a failure held back is handled now.
    void _headerAccepted();
    // The header was refused: the reading stops and what was read is dropped.
    QCoro::Task<> _abandonRead();
    // Shows the progress until the parse has ended; false when cancelled.
    QCoro::Task<bool> _finishRead(qint64 size);
    QCoro::Task<bool> _showLineProgress(qint64 size);
    QCoro::Task<> _cancel();
    QCoro::Task<> _fail(LogPlayerNotifier* player);
    QCoro::Task<> _stopAtInvalidContent();
    void _reset(LogPlayerNotifier& player);
    void _setParseFinished();
    void _abandonAfterFailure(const std::shared_ptr<bool>& alive);
    void _initialize(LogPlayerNotifier& player);
    QCoro::Task<> _showError(QString text, std::optional<QString> key);

    HardwareAccessor& _hardware;
    ReadIsolateWrapper _reader;
    ParseIsolateWrapper _parser;
    std::unique_ptr<qor::QlxContents> _contents;
    ILogLoadTarget& _target;
    QPointer<QWidget> _context;
    qor::ObservableValue<qint64> _progress{0};
    // The bytes of each batch handed to the parser and not parsed yet, oldest first, and
    // the bytes parsed so far: the records of a large log get their room from those.
    std::deque<qint64> _bytesInParse;
    qint64 _parsedBytes = 0;
    bool _hasFailed = false;
    // A step of the load failed unexpectedly; the user was told in the error dialog.
    bool _failedUnexpectedly = false;
    bool _endDamaged = false;
    // The reader failed or stopped short of the file's size.
    bool _readFailed = false;
    bool _cancelled = false;
    bool _parseFinished = false;
    // The header was checked: a failure of the read or the parse is handled at once.
    bool _checked = false;
    std::function<void()> _heldFailure;
    std::shared_ptr<IsolateCompletion> _parseDone;
    bool _resetDone = false;
    QPointer<LogReadProgressDialog> _dialog;
    LogPlayerNotifier* _player = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace app
