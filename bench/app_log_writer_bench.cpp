// Records written per second by the scan-log writer: record texts of a 2880-step
// scan with intensities, collected by the Logger in batches of 100, each batch
// after a free-space request appended by the write worker on its own thread
// through the host's real file service.
//
// BM_RecordingOnASlowDisk records to a disk that takes 1 s per write (the header and
// each batch) and 1 s per free-space query before a batch, and reports the longest
// time the interface thread went without serving a 5 ms timer meanwhile.
//
// BM_RecordingThroughAPause records scans of 23 000 characters at 1000 a second while
// the disk stops for 5 s (/0), or takes the 5000 scans a window thread that stopped for
// 5 s finds waiting, all in one go (/1); it reports the scans left out (none is the
// aim), the largest growth of the resident memory meanwhile, and how long the disk took
// to catch up after the pause.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "FileAccessorImpl.h"
#include "File/QlxLog/GetQlx.h"
#include "Hardware/HardwareAccessor.h"
#include "Messenger.h"
#include "Page/Logger/Logger.h"
#include "StorageAccessorImpl.h"

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "app_log_writer_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

QString scanRecord(std::int64_t timestamp) {
    const std::vector<int> distances(2880, 12345);
    const std::vector<int> intensities(2880, 3456);
    return QString::fromStdString(qor::GetQlx::body(1, 5, intensities, false, 2, 0, distances, true, timestamp));
}

QCoro::Task<app::WriteResult> writeRecords(app::Logger& logger, QString path, const QString& record, int count) {
    app::WriteResult last = app::WriteResult::success;
    for (int i = 0; i < count; ++i) last = co_await logger.write(path, record);
    co_return last;
}

void BM_LoggerWritesRecordsThroughTheWorker(benchmark::State& state) {
    application();
    QTemporaryDir dir;
    engine::Messenger messenger;
    host::FileAccessorImpl files(nullptr, &messenger, nullptr);
    // As in the program: the free-space query runs with the writes.
    host::StorageAccessorImpl storage(files.writeQueue());
    host::FileAccessor::bindChannels(&messenger, &files);
    host::StorageAccessor::bindChannels(&messenger, &storage);
    app::HardwareAccessor hardware(&messenger);
    app::Logger logger(hardware, &messenger);
    const QString path = dir.filePath(QStringLiteral("bench.qlx"));
    if (!QCoro::waitFor(logger.start(path, QStringLiteral("[appName]\r\nbench\r\n")))) {
        state.SkipWithError("the write worker did not start");
        return;
    }
    const QString record = scanRecord(123456789);
    const int recordsPerIteration = app::Logger::kBatchSize;
    for (auto _ : state) {
        const app::WriteResult result = QCoro::waitFor(writeRecords(logger, path, record, recordsPerIteration));
        if (result == app::WriteResult::failure) {
            state.SkipWithError("a batch could not be written");
            break;
        }
        state.PauseTiming();
        QFile::resize(path, 0);
        state.ResumeTiming();
    }
    QCoro::waitFor(logger.stop(path));
    state.SetItemsProcessed(state.iterations() * recordsPerIteration);
    state.SetBytesProcessed(state.iterations() * recordsPerIteration * record.size());
    state.counters["sensor_rate_x"] = benchmark::Counter(
        static_cast<double>(state.iterations() * recordsPerIteration) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoggerWritesRecordsThroughTheWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecordingOnASlowDisk(benchmark::State& state) {
    application();
    QTemporaryDir dir;
    engine::Messenger messenger;
    // A disk (a USB stick) that takes a second for every write.
    host::FileAccessorImpl files(nullptr, &messenger, nullptr, {}, [](const std::string& path, const std::string& text) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return host::FileAccessorImpl::writeFile(path, text);
    });
    // Its volume answers the free-space query as slowly.
    host::StorageAccessorImpl storage(files.writeQueue(), [](const std::string& path) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return host::StorageAccessorImpl::freeSpaceMB(path);
    });
    host::FileAccessor::bindChannels(&messenger, &files);
    host::StorageAccessor::bindChannels(&messenger, &storage);
    app::HardwareAccessor hardware(&messenger);
    const QString record = scanRecord(123456789);
    const QString header = QStringLiteral("[appName]\r\nbench\r\n");
    constexpr int kBatches = 2;
    double maxGapMs = 0;
    for (auto _ : state) {
        app::Logger logger(hardware, &messenger);
        const QString path = dir.filePath(QStringLiteral("slow%1.qlx").arg(state.iterations()));
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            maxGapMs = std::max(maxGapMs, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        sinceTick.start();
        ticker.start();
        const bool started = QCoro::waitFor(logger.start(path, header));
        const app::WriteResult result =
            QCoro::waitFor(writeRecords(logger, path, record, kBatches * app::Logger::kBatchSize));
        QCoro::waitFor(logger.stop(path));
        ticker.stop();
        if (!started || result != app::WriteResult::success) {
            state.SkipWithError("the recording failed");
            break;
        }
        QFile file(path);
        if (file.size() != header.size() + kBatches * app::Logger::kBatchSize * record.size()) {
            state.SkipWithError("the file does not hold the header and every record");
            break;
        }
    }
    state.counters["maxUiGapMs"] = maxGapMs;
}
BENCHMARK(BM_RecordingOnASlowDisk)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The resident memory of the process, in MB.
double residentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

QCoro::Task<app::WriteResult> writeRecord(app::Logger& logger, QString path, QString record) {
    co_return co_await logger.write(std::move(path), std::move(record));
}

void BM_RecordingThroughAPause(benchmark::State& state) {
    application();
    const bool windowPause = state.range(0) == 1;
    QTemporaryDir dir;
    engine::Messenger messenger;
    std::atomic<bool> diskStopped{false};
    host::FileAccessorImpl files(nullptr, &messenger, nullptr, {},
                                 [&diskStopped](const std::string& path, const std::string& text) {
                                     while (diskStopped) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                     return host::FileAccessorImpl::writeFile(path, text);
                                 });
    host::StorageAccessorImpl storage(files.writeQueue());
    host::FileAccessor::bindChannels(&messenger, &files);
    host::StorageAccessor::bindChannels(&messenger, &storage);
    app::HardwareAccessor hardware(&messenger);
    // 2090 steps with intensities: about 23 000 characters a scan.
    const std::vector<int> distances(2090, 12345);
    const std::vector<int> intensities(2090, 3456);
    const QString record =
        QString::fromStdString(qor::GetQlx::body(1, 5, intensities, false, 2, 0, distances, true, 123456789));
    constexpr int kPerSecond = 1000;
    constexpr int kPauseSeconds = 5;
    double leftOut = 0;
    double memoryGrowthMB = 0;
    double catchUpMs = 0;
    for (auto _ : state) {
        app::Logger logger(hardware, &messenger);
        const QString path = dir.filePath(QStringLiteral("pause%1.qlx").arg(state.iterations()));
        if (!QCoro::waitFor(logger.start(path, QStringLiteral("[appName]\r\nbench\r\n")))) {
            state.SkipWithError("the write worker did not start");
            return;
        }
        const double baseline = residentMB();
        std::vector<QCoro::Task<app::WriteResult>> writes;
        int fed = 0;
        bool failed = false;
        const auto feed = [&](int count) {
            for (int i = 0; i < count; ++i, ++fed) writes.push_back(writeRecord(logger, path, record));
            memoryGrowthMB = std::max(memoryGrowthMB, residentMB() - baseline);
        };
        QElapsedTimer clock;
        if (windowPause) {
            // The window thread comes back after 5 s and takes every scan waiting at once.
            feed(kPerSecond * kPauseSeconds);
        } else {
            // The sensor goes on at 1000 scans a second while the disk stands still.
            diskStopped = true;
            clock.start();
            while (fed < kPerSecond * kPauseSeconds) {
                const int due = static_cast<int>(std::min<qint64>(clock.elapsed(), kPauseSeconds * 1000LL));
                if (due > fed) feed(due - fed);
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            }
            diskStopped = false;
        }
        clock.restart();
        while (logger.charactersUnderWay() > 0 || logger.bufferedRecords() >= app::Logger::kBatchSize) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            memoryGrowthMB = std::max(memoryGrowthMB, residentMB() - baseline);
        }
        catchUpMs = static_cast<double>(clock.elapsed());
        for (auto& write : writes) failed = failed || QCoro::waitFor(write) != app::WriteResult::success;
        leftOut = static_cast<double>(logger.recordsLeftOut());
        QCoro::waitFor(logger.stop(path));
        if (failed) {
            state.SkipWithError("the recording stopped");
            break;
        }
        QFile file(path);
        const qint64 expected = 18 + (fed - static_cast<qint64>(leftOut)) * record.size();
        if (file.size() != expected) {
            state.SkipWithError("the file does not hold every scan taken");
            break;
        }
        QFile::remove(path);
    }
    state.counters["scansLeftOut"] = leftOut;
    state.counters["memoryGrowthMB"] = memoryGrowthMB;
    state.counters["catchUpMs"] = catchUpMs;
}
BENCHMARK(BM_RecordingThroughAPause)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
