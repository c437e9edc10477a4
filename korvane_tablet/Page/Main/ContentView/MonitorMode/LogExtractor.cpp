#include "Page/Main/ContentView/MonitorMode/LogExtractor.h"

#include <QCoroTimer>
#include <QPushButton>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <variant>

#include "Dialog/MessageDialog.h"
#include "Hardware/HardwareAccessor.h"
#include "Page/Keys/LogExtractorKey.h"
#include "Page/Main/BarRebuildBatch.h"
#include "Page/Main/ContentView/MonitorMode/ILogLoadTarget.h"
#include "Page/Main/ContentView/MonitorMode/LogParserExt.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/ContentView/MonitorMode/LogReadProgressDialog.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Model/SensorModelBase.h"
#include "i18n/LocaleSettings.h"

namespace app {

using namespace std::chrono_literals;

namespace log_extractor_detail {

const Translations& texts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace log_extractor_detail

LogExtractor::LogExtractor(HardwareAccessor& hardware, engine::Messenger* messenger, ILogLoadTarget& target,
                           QPointer<QWidget> context)
    : _hardware(hardware)
    , _reader(messenger)
    , _contents(std::make_unique<qor::QlxContents>())
    , _target(target)
    , _context(context) {}

LogExtractor::~LogExtractor() {
    *_alive = false;
    _reader.detach();
    _parser.detach();
    if (_dialog) _dialog->closeWith(false);
}

QCoro::Task<std::optional<bool>> LogExtractor::perform(LogPlayerNotifier& player) {
    const Translations& texts = log_extractor_detail::texts();
    const std::shared_ptr<bool> alive = _alive;
    const LogLoadEditStates edited = _target.editStates();
    if (edited.area || edited.referenceArea || edited.regionParameter || edited.sensorParameter) {
        QStringList lines = texts.message().readFromSensor().confirm();
        if (edited.area) lines.append(QStringLiteral("- ") + texts.message().settings().area());
        if (edited.referenceArea) lines.append(QStringLiteral("- ") + texts.message().settings().referenceArea());
        if (edited.regionParameter) lines.append(QStringLiteral("- ") + texts.message().settings().regionParameter());
        if (edited.sensorParameter) lines.append(QStringLiteral("- ") + texts.message().settings().sensorParameter());
        inputs::MessageDialog messages(_context);
        const bool yes = co_await messages.showConfirm(std::move(lines));
        if (!*alive || !yes) co_return std::nullopt;
    }

    for (;;) {
        const ActivityResult result = co_await _select(player);
        if (!*alive || !_context) co_return std::nullopt;
        if (result == ActivityResult::unselected) {
            std::printf("User didn't select any files.\n");
            std::fflush(stdout);
            co_return std::nullopt;
        }
        if (result == ActivityResult::selected) break;
        co_await _showError(texts.message().logPlay().notQlx(), LogExtractorKey().notQlxFile().value());
        if (!*alive || !_context) co_return std::nullopt;
    }

    // The read and parse workers start, and the file is read, while its header is read
    // and checked: what they find waits for the check (see _startRead).
    const bool reading = player.fileSize() != 0;
    QCoro::Task<QStringList> headerRead = _readHeader(player.logFilePath());
    const bool started = reading && co_await _startRead(player.fileSize(), player);
    const QStringList header = co_await std::move(headerRead);
    if (!*alive) co_return std::nullopt;
    const qsizetype modelLine = header.indexOf(QStringLiteral("[model]"));
    const bool supported = modelLine >= 0 && modelLine + 1 < header.size() &&
                           PluginFactory::make(header[modelLine + 1]) != nullptr;
    if (!supported) {
        if (started) {
            co_await _abandonRead();
            if (!*alive) co_return std::nullopt;
        }
        player.initialize();
        co_await _showError(texts.message().logPlay().notSupportedModel(), std::nullopt);
        co_return std::nullopt;
    }

    _target.clearLatestScan();
    if (!reading) co_return false;
    _headerAccepted();
    const bool result = started && co_await _finishRead(player.fileSize());
    if (!*alive || _failedUnexpectedly) co_return std::nullopt;
    if (!_contents->hasRecords()) {
        co_await _showError(texts.message().logPlay().readFailed(), LogExtractorKey().invalidContnt().value());
        co_return std::nullopt;
    }
    if (_hasFailed) {
        co_await _showError(texts.message().fileError().fileNotExists(), LogExtractorKey().fileNotExist().value());
        co_return std::nullopt;
    }
    co_return result;
}

QCoro::Task<> LogExtractor::loadAndApply(LogPlayerNotifier& player) {
    const std::shared_ptr<bool> alive = _alive;
    player.setCanSelectFile(false);
    const std::optional<bool> result = co_await perform(player);
    if (!*alive) co_return;
    if (result == std::optional<bool>(true) && _context) {
        _target.setApplyingLoadedFile(true);
        co_await LogParserExt::applyLogSettings(_target, player, *_contents, _context);
        if (!*alive) co_return;
        if (!(_endDamaged && _context)) {
            // The load ends here: the bars, which follow both, rebuild once.
            const BarRebuildBatch bars;
            _target.setApplyingLoadedFile(false);
            player.setCanSelectFile(true);
            co_return;
        }
        _target.setApplyingLoadedFile(false);
        // The records before a damaged end are loaded: the user learns that the rest
        // was left out.
        co_await _showError(log_extractor_detail::texts().message().logPlay().readFailed(),
                            LogExtractorKey().invalidContnt().value());
        if (!*alive) co_return;
    } else if (result == std::optional<bool>(false)) {
        co_await _showError(log_extractor_detail::texts().message().logPlay().readFailed(),
                            LogExtractorKey().invalidContnt().value());
        if (!*alive) co_return;
    }
    player.setCanSelectFile(true);
}

void LogExtractor::giveBackAfterFailure(LogPlayerNotifier& player) {
    _target.setApplyingLoadedFile(false);
    player.setCanSelectFile(true);
}

QCoro::Task<ActivityResult> LogExtractor::_select(LogPlayerNotifier& player) {
    const std::shared_ptr<bool> alive = _alive;
    // The workers do not depend on the file: they start while the user chooses it.
    _reader.prepare();
    _parser.prepare();
    const QString path = co_await _hardware.selectFile(QStringLiteral("qlx"));
    if (!*alive) co_return ActivityResult::unselected;
    if (path.trimmed().isEmpty()) co_return ActivityResult::unselected;
    QString end = path;
    while (!end.isEmpty() && end.back().isSpace()) end.chop(1);
    if (!end.endsWith(QStringLiteral("qlx"), Qt::CaseSensitive)) co_return ActivityResult::invalidExt;
    const qint64 size = co_await _hardware.getFileSize(path);
    if (!*alive) co_return ActivityResult::unselected;
    player.setFileSize(size);
    _initialize(player);
    player.setLogFilePath(path);
    co_return ActivityResult::selected;
}

QCoro::Task<QStringList> LogExtractor::_readHeader(QString path) {
    co_return co_await _hardware.readUntil(std::move(path), QStringLiteral("[timestamp]"));
}

void LogExtractor::_initialize(LogPlayerNotifier& player) {
    _contents = std::make_unique<qor::QlxContents>();
    player.initialize();
}

QCoro::Task<bool> LogExtractor::_startRead(qint64 size, LogPlayerNotifier& player) {
    const std::shared_ptr<bool> alive = _alive;
    _checked = false;
    _heldFailure = nullptr;
    _progress.set(0);
    _cancelled = false;
    _hasFailed = false;
    _failedUnexpectedly = false;
    _parseFinished = false;
    _parseDone = std::make_shared<IsolateCompletion>();
    _resetDone = false;
    _endDamaged = false;
    _readFailed = false;
    _bytesInParse.clear();
    _parsedBytes = 0;

    // Both workers start at once.
    QCoro::Task<bool> readerMade = _reader.make(player.logFilePath());
    QCoro::Task<bool> parserMade = _parser.make();
    const bool readerStarted = co_await std::move(readerMade);
    const bool parserStarted = co_await std::move(parserMade);
    if (!*alive) co_return false;
    if (!readerStarted || !parserStarted) {
        _parser.detach();
        _reader.detach();
        co_await _reader.close();
        co_return false;
    }

    LogPlayerNotifier* playerPtr = &player;
    _player = playerPtr;
    _reader.listen(
        [this](const LineBatchPtr& lines) {
            _parser.parse(lines);
            _bytesInParse.push_back(lines->bytes);
            // Bytes of the UTF-8 text and a CR LF per line, so the sum meets the file size.
            _progress.set(_progress.value() + lines->bytes);
        },
        [this, size] {
            // Every line is counted with a CR LF, as the writer ends each: a file that
            // ends without one, cut off while it was written, counts up to two more.
            const qint64 over = _progress.value() - size;
            if (over < 0) {
                _readFailed = true;
                _parser.error();
            } else if (over == 1 || over == 2) {
                _parser.endInsideLine();
            } else {
                _parser.parse(QStringLiteral("\n\n"));
            }
        },
        [this] {
            _readFailed = true;
            _parser.error();
        });
    _parser.listen(
        [this](ParseIsolateWrapper::Result&& result) {
            if (auto* header = std::get_if<qor::Header>(&result)) {
                _contents->setHeader(std::move(*header));
            } else if (auto* record = std::get_if<qor::LogRecord>(&result)) {
                _contents->addRecord(std::move(*record));
            }
        },
        [this, alive, size, playerPtr] {
            const auto complete = [](LogExtractor* self, std::shared_ptr<bool> alive, qint64 size,
                                     LogPlayerNotifier* player) -> QCoro::Task<> {
                if (self->_cancelled) {
                    self->_reset(*player);
                } else {
                    if (self->_parser.endWasCut()) self->_endDamaged = true;
                    if (size < 1000) {
                        // A load whose header was refused meanwhile may have been followed by
                        // the next one: this end is not the next load's.
                        const std::shared_ptr<IsolateCompletion> load = self->_parseDone;
                        co_await QCoro::sleepFor(100ms);
                        if (!*alive || self->_parseDone != load) co_return;
                    }
                    self->_progress.set(size);
                    if (self->_dialog) self->_dialog->closeWith(true);
                }
                self->_setParseFinished();
            };
            // Whatever fails in it, the load waiting for the parse's end goes on.
            UnhandledError::over(_context).start(complete(this, alive, size, playerPtr),
                                                 [this, alive] { _abandonAfterFailure(alive); });
        },
        [this, alive, playerPtr] {
            // Reading stops at the first line that is not valid: the records before it
            // are whole and stay; without any, the file is refused. A file that could
            // not be read to its end is refused as before.
            auto stop = [this, alive, playerPtr] {
                if (_contents->hasRecords() && !_readFailed) {
                    UnhandledError::over(_context).start(_stopAtInvalidContent(),
                                                         [this, alive] { _abandonAfterFailure(alive); });
                } else {
                    UnhandledError::over(_context).start(_fail(playerPtr),
                                                         [this, alive] { _abandonAfterFailure(alive); });
                }
            };
            // Before the header's check the load is not the program's yet: a file the check
            // refuses ends with the check's message alone.
            if (_checked) {
                stop();
            } else {
                _heldFailure = std::move(stop);
            }
        });
    // The reader runs only a few batches ahead of the parser.
    _parser.onBatchParsed([this, size] {
        // The batches are parsed in the order they were handed over.
        if (!_bytesInParse.empty()) {
            _parsedBytes += _bytesInParse.front();
            _bytesInParse.pop_front();
            _contents->expectRecords(static_cast<std::uint64_t>(_parsedBytes), static_cast<std::uint64_t>(size));
        }
        _reader.taken();
    });
    _reader.asyncRead();
    co_return true;
}

void LogExtractor::_headerAccepted() {
    _checked = true;
    if (auto failure = std::exchange(_heldFailure, nullptr)) failure();
}

QCoro::Task<> LogExtractor::_abandonRead() {
    _heldFailure = nullptr;
    _reader.detach();
    _parser.detach();
    const std::shared_ptr<bool> alive = _alive;
    co_await _reader.close();
    if (!*alive) co_return;
    // Nothing of a refused file stays in memory.
    _contents = std::make_unique<qor::QlxContents>();
}

QCoro::Task<bool> LogExtractor::_finishRead(qint64 size) {
    const std::shared_ptr<bool> alive = _alive;
    const bool completed = co_await _showLineProgress(size);
    if (!*alive) co_return false;
    const bool cancelled = !completed;
    if (!cancelled && !_parseFinished) {
        // Woken by the parser's end (or the failure path), not by a timed poll, so a
        // finished load is not held back.
        const std::shared_ptr<IsolateCompletion> parseDone = _parseDone;
        co_await IsolateCompletion::wait(parseDone);
        if (!*alive) co_return false;
    }
    co_return !cancelled;
}

QCoro::Task<bool> LogExtractor::_showLineProgress(qint64 size) {
    auto* dialog = new LogReadProgressDialog(_context, log_extractor_detail::texts().message().logPlay().reading());
    _dialog = dialog;
    dialog->setProgress(_progress.value(), size);
    const qor::Subscription onProgress = _progress.listen([this, size] {
        if (!_dialog) return;
        if (_progress.value() == size) {
            _dialog->closeWith(true);
        } else {
            _dialog->setProgress(_progress.value(), size);
        }
    });
    const std::shared_ptr<bool> alive = _alive;
    QObject::connect(dialog, &LogReadProgressDialog::canceled, dialog, [this, alive] {
        UnhandledError::over(_context).start(_cancel(), [this, alive] { _abandonAfterFailure(alive); });
    });
    // A read that ended before the dialog opened (a tiny or broken file).
    if (_parseFinished) dialog->closeDeferred(!_hasFailed && !_cancelled);
    const std::optional<QVariant> result = co_await inputs::RouteDialog::run(dialog);
    co_return result && result->toBool();
}

QCoro::Task<> LogExtractor::_cancel() {
    const std::shared_ptr<bool> alive = _alive;
    _cancelled = true;
    _reader.detach();
    _parser.detach();
    co_await _reader.close();
    if (!*alive) co_return;
    // The detached parser reports nothing more: the reset happens here.
    if (_player) _reset(*_player);
    if (_dialog) _dialog->closeWith(false);
}

QCoro::Task<> LogExtractor::_stopAtInvalidContent() {
    const std::shared_ptr<bool> alive = _alive;
    _endDamaged = true;
    _reader.detach();
    _parser.detach();
    co_await _reader.close();
    if (!*alive) co_return;
    // A cancel meanwhile has reset the load and closed the dialog.
    if (!_cancelled && _dialog) _dialog->closeWith(true);
    _setParseFinished();
}

QCoro::Task<> LogExtractor::_fail(LogPlayerNotifier* player) {
    const std::shared_ptr<bool> alive = _alive;
    _reader.detach();
    _parser.detach();
    co_await _reader.close();
    if (!*alive) co_return;
    if (_context) {
        if (_dialog) _dialog->closeWith(false);
        _reset(*player);
    }
    _hasFailed = true;
    _setParseFinished();
}

// A step of the load that failed unexpectedly: the load ends as failed, its progress dialog
// closes and the load waiting for the parse goes on; nothing of the file is kept.
void LogExtractor::_abandonAfterFailure(const std::shared_ptr<bool>& alive) {
    if (!*alive) return;
    _hasFailed = true;
    _failedUnexpectedly = true;
    _reader.detach();
    _parser.detach();
    if (_dialog) _dialog->closeWith(false);
    _setParseFinished();
    if (_player) _reset(*_player);
}

void LogExtractor::_setParseFinished() {
    _parseFinished = true;
    if (_parseDone) _parseDone->complete(true);
}

void LogExtractor::_reset(LogPlayerNotifier& player) {
    // Cancel and a late completion or failure of the same read reset only once.
    if (_resetDone) return;
    _resetDone = true;
    player.initialize();
    _target.resetAfterFailedLoad();
}

QCoro::Task<> LogExtractor::_showError(QString text, std::optional<QString> key) {
    inputs::MessageDialog messages(_context);
    QStringList lines;
    lines.append(std::move(text));
    co_await messages.showError(std::move(lines), std::move(key));
}

}  // namespace app
