#include "Page/Logger/Logger.h"

#include <QCoroSignal>

#include <cstdio>

#include "Hardware/HardwareAccessor.h"

namespace app {

Logger::Logger(HardwareAccessor& hardware, engine::Messenger* token) : _hardware(hardware), _writer(token) {}

QCoro::Task<bool> Logger::start(QString path, QString header) {
    // No writer held: a new recording, whatever befell the one before.
    if (!_writer.hasManager()) _failed = false;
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
    if (!_buffer.isEmpty()) note(co_await writeBatch(std::move(path)));
    co_await waitForBatches();
    const WriteResult result = _worst.value_or(WriteResult::success);
    _worst.reset();
    co_return result;
}

QCoro::Task<bool> Logger::stop(QString path) {
    bool written = true;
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
    const QString batch = _buffer.join(QString());
    _buffer.clear();
    if (_failed) {
        note(WriteResult::failure);
        co_return WriteResult::failure;
    }
    // One batch may always go, however long; more only while the text on its way
    // stays within the bound.
    if (_batchesUnderWay > 0 && _charactersUnderWay + batch.size() > kMaximumCharactersUnderWay) {
        std::printf("Logger: the disk is behind by %lld characters; the batch is not written\n",
                    static_cast<long long>(_charactersUnderWay));
        std::fflush(stdout);
        _failed = true;
        note(WriteResult::failure);
        co_return WriteResult::failure;
    }
    ++_batchesUnderWay;
    _charactersUnderWay += batch.size();
    const qint64 free = co_await _hardware.getFreeSpace(path);
    const bool short_ = free != -1 && free < kMinimumFreeMiB;
    // The records were accepted: they are written even when space runs short, so
    // the recording ends with every record it took.
    const bool written = co_await _writer.write(path, batch);
    --_batchesUnderWay;
    _charactersUnderWay -= batch.size();
    if (!written) _failed = true;
    const WriteResult result = !written ? WriteResult::failure : short_ ? WriteResult::lackOfSpace : WriteResult::success;
    note(result);
    emit batchFinished();
    co_return result;
}

QCoro::Task<> Logger::waitForBatches() {
    while (_batchesUnderWay > 0) co_await qCoro(this, &Logger::batchFinished);
}

void Logger::note(WriteResult result) {
    if (result == WriteResult::failure) {
        _worst = WriteResult::failure;
    } else if (result == WriteResult::lackOfSpace && _worst != WriteResult::failure) {
        _worst = WriteResult::lackOfSpace;
    }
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
