#include "Page/Logger/Logger.h"

#include <QCoroSignal>

#include <cstdio>

#include "Hardware/HardwareAccessor.h"

namespace app {

Logger::Logger(HardwareAccessor& hardware, engine::Messenger* token) : _hardware(hardware), _writer(token) {}

QCoro::Task<bool> Logger::start(QString path, QString header) {
    // No writer held: a new recording, whatever befell the one before.
    if (!_writer.hasManager()) {
        _failed = false;
        _recordsLeftOut = 0;
        _leftOutSince.reset();
    }
    co_return co_await _writer.make(std::move(path), std::move(header));
}

QCoro::Task<WriteResult> Logger::write(QString path, QString record) {
    if (!_writer.hasManager()) co_return WriteResult::failure;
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

QCoro::Task<bool> Logger::stop(QString path) {
    bool written = true;
    co_await waitForBatches();
    if (!_buffer.isEmpty()) {
        if (_writer.hasManager()) {
            written = co_await writeBatch(path) != WriteResult::failure;
        } else {
            _buffer.clear();
            written = false;
        }
    }
    co_await waitForBatches();
    co_await _writer.close();
    const bool moved = co_await _hardware.moveFile();
    _worst.reset();
    _failed = false;
    co_return written && moved;
}

QCoro::Task<WriteResult> Logger::writeBatch(QString path) {
    // The batch leaves the buffer before the first wait: records that arrive
    // meanwhile start the next batch.
    QString batch = _buffer.join(QString());
    const qsizetype records = _buffer.size();
    _buffer.clear();
    if (_failed) {
        note(WriteResult::failure);
        co_return WriteResult::failure;
    }
    const qsizetype characters = batch.size();
    // One batch may always go, however long; more only while the text on its way
    // stays within the bound.
    if (_batchesUnderWay > 0 && _charactersUnderWay + characters > _maximumCharactersUnderWay) {
        batch = QString();
        _recordsLeftOut += records;
        const auto now = std::chrono::steady_clock::now();
        if (!_leftOutSince) _leftOutSince = now;
        if (now - *_leftOutSince < _slowDiskLimit) co_return WriteResult::success;
        std::printf("Logger: the disk has been behind by %lld characters for %lld ms; the recording stops\n",
                    static_cast<long long>(_charactersUnderWay),
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(now - *_leftOutSince).count()));
        std::fflush(stdout);
        _failed = true;
        note(WriteResult::diskBehind);
        co_return WriteResult::diskBehind;
    }
    _leftOutSince.reset();
    ++_batchesUnderWay;
    _charactersUnderWay += characters;
    // The records were accepted: they are written even when space runs short, so the
    // recording ends with every record it took. The batch therefore goes to the writer
    // at once, and from here only the request holds it (as the bytes to write), not
    // this call; the free-space query follows it on the file service's queue.
    QCoro::Task<bool> writing = _writer.write(path, std::move(batch));
    const qint64 free = co_await _hardware.getFreeSpace(path);
    bool short_ = free != -1 && free < kMinimumFreeMiB;
    const bool written = co_await std::move(writing);
    --_batchesUnderWay;
    _charactersUnderWay -= characters;
    if (!written) {
        _failed = true;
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

QCoro::Task<> Logger::waitForBatches() {
    while (_batchesUnderWay > 0) co_await qCoro(this, &Logger::batchFinished);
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
