#include "Page/Logger/Logger.h"

#include <algorithm>
#include <cstdio>

#include "Hardware/HardwareAccessor.h"
#include "Isolate/IsolateCompletion.h"
#include "Page/Main/UnhandledError.h"

namespace app {

Logger::Logger(HardwareAccessor& hardware, engine::Messenger* token) : _hardware(hardware), _writer(token) {}

void Logger::begin() {
    // A writer left by an end that did not finish ends on its own.
    _writer.closeLater();
    _buffer.clear();
    _failed = false;
    _recordsLeftOut = 0;
    _recordsTaken = 0;
    _leftOutByFile.clear();
    _leftOutSince.reset();
    _landed = Landed{};
    _gaveUp = false;
    _behind = false;
    _worst.reset();
    _giveUpAt.reset();
}

QCoro::Task<bool> Logger::start(QString path, QString header) {
    co_return co_await _writer.make(std::move(path), std::move(header));
}

QCoro::Task<WriteResult> Logger::write(QString path, QString record) {
    if (!_writer.hasManager()) co_return WriteResult::failure;
    ++_recordsTaken;
    _buffer.append(std::move(record));
    if (_buffer.size() < kBatchSize) co_return WriteResult::success;
    co_return co_await writeBatch(std::move(path));
}

QCoro::Task<WriteResult> Logger::forciblyWrite(QString path) {
    if (!_writer.hasManager()) {
        co_await waitForBatches();
        co_return WriteResult::failure;
    }
    // The batches under way first: the last one then always has room.
    co_await waitForBatches();
    if (!_buffer.isEmpty()) note(co_await writeBatch(std::move(path)));
    const WriteResult result = _worst.value_or(WriteResult::success);
    _worst.reset();
    co_return result;
}

QCoro::Task<Logger::Finish> Logger::finish(QString path) {
    Finish finished;
    if (!_writer.hasManager()) {
        leaveOut(path, _buffer.size());
        _buffer.clear();
        note(WriteResult::failure);
    } else if (!_buffer.isEmpty()) {
        // Not awaited here: it is one of the batches under way, waited for below.
        UnhandledError::over(nullptr).start(
            [](Logger* self, QString to) -> QCoro::Task<> { self->note(co_await self->writeBatch(std::move(to))); }(
                this, path));
    }
    if (!co_await waitForBatchesOrGiveUp()) {
        co_await giveUpBatches();
        finished.gaveUp = true;
    }
    finished.result = _worst.value_or(WriteResult::success);
    _worst.reset();
    co_return finished;
}

QCoro::Task<bool> Logger::stop(QString path) {
    bool written = true;
    if (!_gaveUp) {
        co_await waitForBatches();
        if (!_buffer.isEmpty()) {
            if (_writer.hasManager()) {
                written = co_await writeBatch(path) != WriteResult::failure;
            } else {
                leaveOut(path, _buffer.size());
                _buffer.clear();
                written = false;
            }
        }
        co_await waitForBatches();
        co_await _writer.close();
    } else {
        // The disk is still busy with what was taken back: the worker ends on its own.
        leaveOut(path, _buffer.size());
        _buffer.clear();
        _writer.closeLater();
    }
    const bool moved = co_await _hardware.moveFile();
    _worst.reset();
    _failed = false;
    _behind = false;
    co_return written && moved;
}

void Logger::leaveOut(const QString& path, qint64 records) {
    if (records <= 0) return;
    _recordsLeftOut += records;
    // One entry per file, however the counts of the files come in turn (the batches of a
    // file before a split are answered after those of the next one).
    const auto entry = std::find_if(_leftOutByFile.begin(), _leftOutByFile.end(),
                                    [&path](const auto& file) { return file.first == path; });
    if (entry != _leftOutByFile.end()) {
        entry->second += records;
    } else {
        _leftOutByFile.append({path, records});
    }
    emit recordsLeftOutChanged(_recordsLeftOut);
}

void Logger::forget(const std::shared_ptr<Batch>& batch) {
    const auto it = std::find(_underWay.begin(), _underWay.end(), batch);
    if (it == _underWay.end()) return;
    _underWay.erase(it);
    _charactersUnderWay -= batch->characters;
    _recordsUnderWay -= batch->records;
}

QCoro::Task<WriteResult> Logger::writeBatch(QString path) {
    // The batch leaves the buffer before the first wait: records that arrive
    // meanwhile start the next batch.
    QString text = _buffer.join(QString());
    const qsizetype records = _buffer.size();
    _buffer.clear();
    if (_failed) {
        // After a batch the disk did not write, the records still taken are not in the
        // file either.
        leaveOut(path, records);
        note(WriteResult::failure);
        co_return WriteResult::failure;
    }
    const qsizetype characters = text.size();
    // One batch may always go, however long; more only while the text on its way
    // stays within the bound.
    if (!_underWay.empty() && _charactersUnderWay + characters > _maximumCharactersUnderWay) {
        text = QString();
        leaveOut(path, records);
        if (!_leftOutSince) {
            // From here the disk is watched: what has landed so far is the mark.
            _leftOutSince = std::chrono::steady_clock::now();
            _landed = co_await landedBytes();
            co_return WriteResult::success;
        }
        if (std::chrono::steady_clock::now() - *_leftOutSince < _slowDiskLimit) co_return WriteResult::success;
        // Late is not stopped: bytes that landed in the file the disk is writing since the
        // last look tell a slow disk, which is given the limit again.
        const Landed landed = co_await landedBytes();
        if (_failed || !_leftOutSince) co_return WriteResult::success;
        if (landed != _landed) {
            _landed = landed;
            _leftOutSince = std::chrono::steady_clock::now();
            co_return WriteResult::success;
        }
        std::printf("Logger: the disk has written nothing for %lld ms while %lld characters wait; the recording "
                    "stops\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - *_leftOutSince)
                                               .count()),
                    static_cast<long long>(_charactersUnderWay));
        std::fflush(stdout);
        _failed = true;
        _behind = true;
        note(WriteResult::diskBehind);
        co_return WriteResult::diskBehind;
    }
    _leftOutSince.reset();
    auto batch = std::make_shared<Batch>(Batch{path, records, characters, std::nullopt, false});
    _underWay.push_back(batch);
    _charactersUnderWay += characters;
    _recordsUnderWay += records;
    // The records were accepted: they are written even when space runs short, so the
    // recording ends with every record it took. The batch therefore goes to the writer
    // at once, and from here only the request holds it (as the bytes to write), not
    // this call; the free-space query follows it on the file service's queue.
    QCoro::Task<bool> writing = _writer.write(path, std::move(text));
    const qint64 free = co_await _hardware.getFreeSpace(path);
    bool short_ = free != -1 && free < kMinimumFreeMiB;
    const bool written = co_await std::move(writing);
    // Given up at the end of the recording: counted there.
    if (batch->givenUp) co_return WriteResult::success;
    if (_givingUp) {
        batch->written = written;
        co_return WriteResult::success;
    }
    forget(batch);
    // A batch written is progress: the disk is slow at most.
    if (written) _leftOutSince.reset();
    if (!written) {
        _failed = true;
        // The disk cut the batch back: none of its records is in the file.
        leaveOut(batch->path, batch->records);
        // A write that failed on a full drive says so.
        const qint64 after = co_await _hardware.getFreeSpace(path);
        short_ = after != -1 && after < kMinimumFreeMiB;
    }
    const WriteResult result = !written && !short_ ? WriteResult::failure
                               : short_            ? WriteResult::lackOfSpace
                                                   : WriteResult::success;
    note(result);
    emit batchFinished();
    co_return result;
}

QCoro::Task<Logger::Landed> Logger::landedBytes() {
    // The disk writes in the order sent: the oldest batch under way is the one it is on.
    const QString path = _underWay.empty() ? QString() : _underWay.front()->path;
    if (path.isEmpty()) co_return Landed{};
    co_return Landed{path, co_await _hardware.getFileSize(path)};
}

QCoro::Task<bool> Logger::diskMoved() {
    const Landed landed = co_await landedBytes();
    const bool moved = landed != _landed;
    _landed = landed;
    co_return moved;
}

QCoro::Task<> Logger::waitForBatches() {
    while (!_underWay.empty()) co_await nextBatchFinished(std::chrono::milliseconds(-1));
}

QCoro::Task<bool> Logger::waitForBatchesOrGiveUp() {
    while (!_underWay.empty()) {
        // The give-up time is read at each turn: one set during the wait applies to it.
        if (!_giveUpAt) {
            co_await nextBatchFinished(std::chrono::milliseconds(-1));
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*_giveUpAt - std::chrono::steady_clock::now());
        if (left.count() <= 0) co_return false;
        co_await nextBatchFinished(left);
    }
    co_return true;
}

void Logger::giveUpAt(std::chrono::steady_clock::time_point deadline) {
    if (_giveUpAt && *_giveUpAt <= deadline) return;
    _giveUpAt = deadline;
    emit giveUpChanged();
}

// One completion per wait, completed once however many batches finish before the wait
// resumes.
QCoro::Task<> Logger::nextBatchFinished(std::chrono::milliseconds bound) {
    const auto finished = std::make_shared<IsolateCompletion>();
    connect(this, &Logger::batchFinished, finished.get(), [completion = finished.get()] { completion->complete(true); });
    connect(this, &Logger::giveUpChanged, finished.get(), [completion = finished.get()] { completion->complete(true); });
    co_await IsolateCompletion::wait(finished, bound);
}

// The disk takes back the latest writes of each file it has not finished (the one it is
// writing is cut back once written); the earlier ones are in the file, their answers on
// the way. Only the records of the writes taken back are missing from the files.
QCoro::Task<> Logger::giveUpBatches() {
    _givingUp = true;
    std::vector<QString> paths;
    for (const auto& batch : _underWay) {
        if (std::find(paths.begin(), paths.end(), batch->path) == paths.end()) paths.push_back(batch->path);
    }
    const std::vector<std::pair<QString, qint64>> dropped = co_await _writer.dropWrites(std::move(paths));
    _givingUp = false;
    std::vector<std::shared_ptr<Batch>> batches = std::move(_underWay);
    _underWay.clear();
    _charactersUnderWay = 0;
    _recordsUnderWay = 0;
    std::vector<bool> missing(batches.size(), false);
    for (std::size_t i = 0; i < batches.size(); ++i) {
        // Not asked (its worker had ended) or not known: not in the file for all that is known.
        missing[i] = !batches[i]->written.value_or(false);
    }
    for (const auto& [path, count] : dropped) {
        if (count < 0) continue;
        qint64 takenBack = count;
        for (std::size_t i = batches.size(); i-- > 0;) {
            if (batches[i]->path != path) continue;
            if (takenBack > 0) {
                missing[i] = true;
                --takenBack;
            } else if (!batches[i]->written) {
                // Ended before the drop: written, the answer still on its way.
                missing[i] = false;
            }
        }
    }
    qint64 notWritten = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        batches[i]->givenUp = true;
        if (!missing[i]) continue;
        leaveOut(batches[i]->path, batches[i]->records);
        notWritten += batches[i]->records;
    }
    std::printf("Logger: the disk had not written %lld records when the recording ended; they were taken back\n",
                static_cast<long long>(notWritten));
    std::fflush(stdout);
    _gaveUp = true;
    emit batchFinished();
}

void Logger::note(WriteResult result) {
    const auto rank = [](std::optional<WriteResult> r) {
        if (r == WriteResult::failure) return 3;
        if (r == WriteResult::diskBehind) return 2;
        if (r == WriteResult::lackOfSpace) return 1;
        return 0;
    };
    if (rank(result) > rank(_worst)) _worst = result;
}

QCoro::Task<QString> Logger::createFile(QString folder, QString fileName) {
    const QString base = fileName.endsWith(QStringLiteral(".qlx")) ? fileName.chopped(4) : fileName;
    QString name = fileName;
    for (int counter = 1; counter <= kMaximumNameCounter; ++counter) {
        const QString path = co_await _hardware.createFile(folder, name);
        if (path.isEmpty()) co_return QString();
        if (co_await _hardware.getFileSize(path) == 0) co_return path;
        name = base + QStringLiteral("_%1.qlx").arg(counter);
    }
    co_return QString();
}

QString Logger::filterLabel(const QString& label) {
    QString kept;
    for (const QChar c : label) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' ||
                             u == '_' || u == '-';
        if (allowed) kept.append(c);
    }
    return kept;
}

QString Logger::getFileName(const QString& label, const QDateTime& time) {
    const QString kept = filterLabel(label);
    const QString prefix = kept.isEmpty() ? QString() : kept + QLatin1Char('_');
    return prefix + time.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss")) + QStringLiteral(".qlx");
}

QCoro::Task<QString> Logger::showDirectoryDialog() {
    co_return co_await _hardware.selectDirectory();
}

}  // namespace app
