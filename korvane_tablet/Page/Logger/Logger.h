#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QCoroTask>

#include "Page/Logger/WriteIsolateWrapper.h"
#include "Page/Logger/WriteResult.h"

namespace engine {
class Messenger;
}

namespace app {

class HardwareAccessor;

// The file side of a recording: collects record texts in batches, checks the free
// space of the file's drive before each batch and hands the batch to the write
// worker of the current file. Lives on the interface thread; the file is only
// written on the worker's thread.
class Logger : public QObject {
    Q_OBJECT
public:
    static constexpr int kBatchSize = 100;
    // At most this many characters of record text may be on their way to the disk (sent
    // and not yet answered): more than 7 s of scans of 23 000 characters at 1000 scans a
    // second, so a disk or a window that stops for a few seconds loses nothing. The
    // text on its way is held once, as the bytes the file service is to write.
    //
    // A batch that would pass the bound is left out (its records are counted and the
    // user is told at the end of the recording) and the recording goes on: the answers
    // come back through the window's thread, so a window that is behind with its work
    // looks like a slow disk for a moment. Only when batches have been left out for
    // longer than the slow-disk limit, with no batch written and no byte landing in the
    // file meanwhile, has the disk stopped: the recording then stops and says so, and what
    // the disk still holds of it is taken back and counted. A disk that writes, however
    // slowly, is never stopped by a time.
    static constexpr qsizetype kMaximumCharactersUnderWay = qsizetype{160} << 20;
    static constexpr std::chrono::milliseconds kSlowDiskLimit{30000};
    // How long the end of a recording waits for the disk to write the batches under way
    // when the program is left: as long as the program waits for its file writes when it
    // ends. While the program runs, the end waits for the disk until it has written
    // everything or the user gives up.
    static constexpr std::chrono::milliseconds kFinishBound{30000};
    // Below this many MiB free on the file's drive the recording stops.
    static constexpr qint64 kMinimumFreeMiB = 100;
    // How many counted names createFile tries before it gives up.
    static constexpr int kMaximumNameCounter = 999;

    // `token` opens the host channels to the write workers.
    Logger(HardwareAccessor& hardware, engine::Messenger* token);

    // A new recording: its counts start from nothing and the end of the one before
    // no longer applies (a writer still held is ended once its writes are answered).
    void begin();

    // Starts a write worker for the file and writes the header as its first write.
    // True only when both succeeded.
    QCoro::Task<bool> start(QString path, QString header);

    // Adds one record. A full batch is written to `path`: success, failure, or
    // lackOfSpace when the drive is short of space (the batch is still written;
    // when that fails the answer is failure, or lackOfSpace when the drive is then
    // full). Failure without a write worker. A batch that finds the writes under way
    // at the bound is left out (success) or, past the slow-disk limit, diskBehind.
    // Once a batch has failed, no later one of the recording is written, so the file
    // never has a gap after a failure: it holds the records up to it, each whole.
    QCoro::Task<WriteResult> write(QString path, QString record);

    // Adds a record to the buffer without writing a batch; the next write takes it.
    void enqueue(QString record) {
        ++_recordsTaken;
        _buffer.append(std::move(record));
    }

    // Ends the write worker held, once its writes are answered.
    QCoro::Task<> endWriter() { co_await _writer.close(); }

    // How a recording's writes ended (finish()).
    struct Finish {
        // The worst outcome of the writes: failure, diskBehind, lackOfSpace or success.
        WriteResult result = WriteResult::success;
        // The wait was given up (giveUpAt) before the disk had written everything: what it
        // had not is taken back (the file holds whole batches only) and counted as left out.
        bool gaveUp = false;
    };

    // Writes what is buffered (not after a failed batch), then waits for the batches
    // under way until the disk has written them or the time set by giveUpAt() has come.
    // What the disk has not written by then is taken back from it and counted with the
    // records not in its file.
    QCoro::Task<Finish> finish(QString path);

    // The wait of finish() (under way or to come) ends at `deadline` at the latest; a
    // later deadline than one already set changes nothing.
    void giveUpAt(std::chrono::steady_clock::time_point deadline);
    // The same, after the leaving bound (kFinishBound unless set) from now.
    void giveUpAfterBound() { giveUpAt(std::chrono::steady_clock::now() + _finishBound); }

    // Waits for the batches under way, then writes what is buffered. The result
    // names the worst outcome of those writes: failure, diskBehind, lackOfSpace or
    // success.
    QCoro::Task<WriteResult> forciblyWrite(QString path);

    // Ends the recording's file side: writes any record still buffered to `path`
    // (dropped after a failed batch), ends the write worker once its writes are
    // answered (at once after finish() gave up), and asks the host to move the file.
    // True when all of that succeeded.
    QCoro::Task<bool> stop(QString path);

    // The full path for a new file: `fileName` in `folder` as the host gives it,
    // or "" when the host refuses the folder. A file that already holds text is
    // never reused: a counter is put before the extension ("_1", "_2", ...).
    QCoro::Task<QString> createFile(QString folder, QString fileName);

    // label "_" time ".qlx" with the time as yyyy_MM_dd_HH_mm_ss; no "_" without a
    // label. The label keeps only A-Z, a-z, 0-9, ".", "_" and "-".
    static QString getFileName(const QString& label, const QDateTime& time);
    static QString filterLabel(const QString& label);

    QCoro::Task<QString> showDirectoryDialog();

    // Records of the recording that are not in its files: left out because the disk was
    // behind, in a batch the disk did not write (a full or failing disk) or taken after
    // such a batch, and those taken back when finish() gave up; in all and per file (one
    // entry for each file, in the order its first count came); reset when the next
    // recording begins.
    qint64 recordsLeftOut() const { return _recordsLeftOut; }
    const QList<QPair<QString, qint64>>& recordsLeftOutByFile() const { return _leftOutByFile; }
    // The bound on the text under way, how long batches may be left out in a row before
    // the recording stops, and the leaving bound of giveUpAfterBound()
    // (kMaximumCharactersUnderWay, kSlowDiskLimit and kFinishBound unless set).
    void setLimits(qsizetype maximumCharactersUnderWay, std::chrono::milliseconds slowDiskLimit,
                   std::chrono::milliseconds finishBound = kFinishBound) {
        _maximumCharactersUnderWay = maximumCharactersUnderWay;
        _slowDiskLimit = slowDiskLimit;
        _finishBound = finishBound;
    }

    // Records the recording has taken (since begin()): each is in its file or counted in
    // recordsLeftOut() once the recording has ended.
    qint64 recordsTaken() const { return _recordsTaken; }
    int bufferedRecords() const { return static_cast<int>(_buffer.size()); }
    qsizetype charactersUnderWay() const { return _charactersUnderWay; }
    // Records sent to the disk and not yet answered.
    qint64 recordsUnderWay() const { return _recordsUnderWay; }
    const WriteIsolateWrapper& writers() const { return _writer; }

    // True when bytes have landed in the file the disk is writing of this recording since
    // the last call (or this is the first look at that file); false when the disk has
    // written nothing of it meanwhile, or nothing of the recording is under way.
    QCoro::Task<bool> diskMoved();

signals:
    void batchFinished();
    // The time finish() gives up at was set.
    void giveUpChanged();
    // More records were left out; `total` of the recording.
    void recordsLeftOutChanged(qint64 total);

private:
    // One batch sent to the disk and not yet answered.
    struct Batch {
        QString path;
        qsizetype records = 0;
        qsizetype characters = 0;
        // The answer, when it came while the batches were being given up.
        std::optional<bool> written;
        // Given up: finish() has counted it; its answer changes nothing.
        bool givenUp = false;
    };

    // The file the disk is writing (the oldest batch under way) and its size; empty when
    // nothing is under way.
    using Landed = std::pair<QString, qint64>;
    QCoro::Task<Landed> landedBytes();
    QCoro::Task<WriteResult> writeBatch(QString path);
    QCoro::Task<> waitForBatches();
    // Waits for the batches under way until none is left (true) or the time set by
    // giveUpAt() has come (false).
    QCoro::Task<bool> waitForBatchesOrGiveUp();
    // Until a batch has finished, the give-up time was set, or `bound` has passed
    // (negative: no bound).
    QCoro::Task<> nextBatchFinished(std::chrono::milliseconds bound);
    // Takes back from the disk what it has not written of the batches under way.
    QCoro::Task<> giveUpBatches();
    void leaveOut(const QString& path, qint64 records);
    void forget(const std::shared_ptr<Batch>& batch);
    void note(WriteResult result);

    HardwareAccessor& _hardware;
    WriteIsolateWrapper _writer;
    QStringList _buffer;
    // In the order sent.
    std::vector<std::shared_ptr<Batch>> _underWay;
    qsizetype _charactersUnderWay = 0;
    qint64 _recordsUnderWay = 0;
    // The batches under way are being given up: their answers wait for giveUpBatches().
    bool _givingUp = false;
    bool _gaveUp = false;
    QList<QPair<QString, qint64>> _leftOutByFile;
    // A batch of this recording was not written: the later ones are not either.
    bool _failed = false;
    // The recording stopped because the disk stayed behind.
    bool _behind = false;
    // The worst outcome since the last forciblyWrite (failure over diskBehind over
    // lackOfSpace).
    std::optional<WriteResult> _worst;
    qint64 _recordsLeftOut = 0;
    qint64 _recordsTaken = 0;
    // Since when batches have been left out without one being taken.
    std::optional<std::chrono::steady_clock::time_point> _leftOutSince;
    // What had landed at the last look (landedBytes()).
    Landed _landed;
    qsizetype _maximumCharactersUnderWay = kMaximumCharactersUnderWay;
    std::chrono::milliseconds _slowDiskLimit = kSlowDiskLimit;
    std::chrono::milliseconds _finishBound = kFinishBound;
    std::optional<std::chrono::steady_clock::time_point> _giveUpAt;
};

}  // namespace app
