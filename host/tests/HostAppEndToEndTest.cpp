// The real clients of `app` against the real native services of the host, over
// one messenger, with a fake dialog provider.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include "Channel/FileAccessor.h"
#include "DirectoryAccessorImpl.h"
#include "FileAccessorImpl.h"
#include "Hardware/HardwareAccessor.h"
#include "ImeHandlerImpl.h"
#include "Messenger.h"
#include "Page/Logger/Logger.h"
#include "Page/Main/ContentView/MonitorMode/LogExtractor.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "VntLib/Data/Notifier/MeasurementDataNotifier.h"
#include "i18n/LocaleSettings.h"
#include "support/CutScanLogs.h"
#include "support/DialogAnswerer.h"
#include "support/FakeLogLoadTarget.h"
#include "StorageAccessorImpl.h"
#include "TextModeReader.h"
#include "platform/InputMethodContext.h"
#include "support/ChannelProbe.h"
#include "support/FakeDialogProvider.h"

namespace {

class CountingInputMethod : public host::platform::InputMethodContext {
public:
    void close(QWidget*) override { ++closes; }
    int closes = 0;
};

class HostAppEndToEndTest : public testing::Test {
protected:
    HostAppEndToEndTest() {
        host::FileAccessor::bindChannels(&messenger, &files);
        host::DirectoryAccessor::bindChannels(&messenger, &folders);
        host::StorageAccessor::bindChannels(&messenger, &storage);
        host::ImeHandler::bindChannels(&messenger, &ime);
    }
    QString path(const char* name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QWidget window;
    engine::Messenger messenger;
    FakeDialogProvider dialogs;
    CountingInputMethod inputMethod;
    host::FileAccessorImpl files{&window, &messenger, &dialogs};
    host::DirectoryAccessorImpl folders{&window, &messenger, &dialogs};
    host::StorageAccessorImpl storage;
    host::ImeHandlerImpl ime{&window, &inputMethod};
    app::HardwareAccessor hardware{&messenger};
};

}  // namespace

TEST_F(HostAppEndToEndTest, ProjectFilesAreWrittenAndReadThroughTheHost) {
    const QString project = path(QString::fromUtf8("プロジェクト.plom").toUtf8().constData());
    EXPECT_TRUE(QCoro::waitFor(hardware.write(project, "[Sensor]\r\nmodel=X\r\n[Area]\r\n")));
    EXPECT_EQ(QCoro::waitFor(hardware.simpleRead(project)), (QStringList{"[Sensor]", "model=X", "[Area]"}));
    EXPECT_EQ(QCoro::waitFor(hardware.readUntil(project, "[Area]")), (QStringList{"[Sensor]", "model=X"}));
    EXPECT_EQ(QCoro::waitFor(hardware.getFileSize(project)), 27);
    EXPECT_EQ(QCoro::waitFor(hardware.createFile(dir.path(), "a.qlx")), dir.path() + "/a.qlx");
    EXPECT_EQ(QCoro::waitFor(hardware.createFile(path("missing"), "a.qlx")), "");
    EXPECT_TRUE(QCoro::waitFor(hardware.moveFile()));
    EXPECT_GE(QCoro::waitFor(hardware.getFreeSpace(path("a.qlx"))), 0);
}

TEST_F(HostAppEndToEndTest, DialogsAnswerThroughTheirCallbacks) {
    dialogs.answer = path("chosen.plom").toStdString();
    EXPECT_EQ(QCoro::waitFor(hardware.selectFile("plom", "Open project")), path("chosen.plom"));
    EXPECT_EQ(QCoro::waitFor(hardware.showSaveDialog()), path("chosen.plom"));
    dialogs.answer = dir.path().toStdString();
    EXPECT_EQ(QCoro::waitFor(hardware.selectDirectory()), dir.path());
    dialogs.answer.reset();  // the user cancels
    EXPECT_EQ(QCoro::waitFor(hardware.selectFile("qlx")), "");
    EXPECT_EQ(QCoro::waitFor(hardware.showSaveDialog()), "");
    EXPECT_EQ(QCoro::waitFor(hardware.selectDirectory()), "");
    dialogs.answer = "/never";
    EXPECT_EQ(QCoro::waitFor(hardware.selectFile("txt")), "");  // an unknown kind shows no dialog
    ASSERT_EQ(dialogs.requests.size(), 6u);
    EXPECT_EQ(dialogs.requests[0].title, "Open project");
    EXPECT_EQ(dialogs.requests[3].filter, "QLX Files (*.qlx)");
}

TEST_F(HostAppEndToEndTest, AScanLogIsAppendedAndStreamedBack) {
    const QString log = path("scan.qlx");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(QCoro::waitFor(hardware.write(log, QStringLiteral("record %1\r\n").arg(i))));
    }
    const app::FileAccessor reader(&messenger);
    QCoro::waitFor(reader.read(log));
    QStringList lines;
    ASSERT_TRUE(probe::spinUntil([&] {
        lines += QCoro::waitFor(reader.fetch());
        return !lines.isEmpty() && lines.back() == "\n\n";
    }));
    EXPECT_EQ(lines, (QStringList{"record 0", "record 1", "record 2", "\n\n"}));
    QCoro::waitFor(reader.cancelReading());
    QCoro::waitFor(hardware.disableIME());
    EXPECT_EQ(inputMethod.closes, 1);
}

// A scan log whose header is followed by hundreds of megabytes without a line end
// (sparse, so it takes no disk): the header read and the background reading both end
// at the overlong line, the reading with the error marker.
//
// Then the same refusal while the window is watched: the log arrives through a pipe that
// only the window's own timer fills, a piece per tick, so the reading can reach its end
// only if the window keeps serving its timer all along. The refusal needs more than the
// longest line allowed, so at least that many ticks were served during the read, however
// busy the machine is. (A reading that held the window would never see the pieces; a
// watchdog then closes the pipe and the reading ends without the error marker.) A hold
// that ends (a wait with a time-out, a long piece of work on the window's thread) still
// lets the reading finish, so the gaps between the feeder's ticks are measured too, in
// ticks of a metronome on a thread of its own: a held window lets the metronome run on,
// while a busy machine slows both alike.
constexpr std::int64_t kMaxBeatsBetweenTicks = 250;

TEST_F(HostAppEndToEndTest, AScanLogWithoutLineEndsIsRefusedWithoutStallingTheWindow) {
    const QString log = path("endless.qlx");
    ASSERT_TRUE(QCoro::waitFor(hardware.write(log, "[model]\r\nKRX-62TBN\r\n")));
    ASSERT_EQ(truncate(QFile::encodeName(log).constData(), 256L << 20), 0);

    EXPECT_EQ(QCoro::waitFor(hardware.readUntil(log, "[timestamp]")), (QStringList{"[model]", "KRX-62TBN"}));
    const app::FileAccessor reader(&messenger);
    QCoro::waitFor(reader.read(log));
    QStringList lines;
    ASSERT_TRUE(probe::spinUntil([&] {
        lines += QCoro::waitFor(reader.fetch());
        return !lines.isEmpty() && lines.back() == "\n\n";
    }));
    EXPECT_EQ(lines, (QStringList{"[model]", "KRX-62TBN", "\n", "\n\n"}));

    const QString piped = path("piped.qlx");
    ASSERT_EQ(mkfifo(QFile::encodeName(piped).constData(), 0600), 0);
    // Read and write ends in one: opening never waits, and the reading sees no end of
    // file while the test holds it.
    const int pipe = ::open(QFile::encodeName(piped).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    constexpr qint64 kPieceBytes = 64 * 1024;
    const QByteArray piece(kPieceBytes, 'x');
    qint64 fed = 0;
    int ticks = 0;
    std::atomic<bool> stopMetronome{false};
    std::atomic<std::int64_t> beats{0};
    std::thread metronome([&] {
        while (!stopMetronome) {
            ++beats;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::int64_t lastBeat = -1;
    std::int64_t longestGap = 0;  // metronome beats between two ticks of the feeder
    QTimer feeder;
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        ++ticks;
        const std::int64_t now = beats;
        if (lastBeat >= 0) longestGap = std::max(longestGap, now - lastBeat);
        lastBeat = now;
        const ssize_t written = ::write(pipe, piece.constData(), static_cast<size_t>(piece.size()));
        if (written > 0) fed += written;
    });
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool watchdogFired = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
            watchdogFired = true;
            ::close(pipe);
        }
    });

    QCoro::waitFor(reader.read(piped));
    feeder.start(1);
    QStringList pipedLines;
    const bool ended = probe::spinUntil([&] {
        pipedLines += QCoro::waitFor(reader.fetch());
        return !pipedLines.isEmpty() && pipedLines.back() == "\n\n";
    });
    feeder.stop();
    stopMetronome = true;
    metronome.join();
    const int ticksDuringRead = ticks;
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_all();
    watchdog.join();
    if (!watchdogFired) ::close(pipe);

    ASSERT_TRUE(ended);
    EXPECT_FALSE(watchdogFired);
    EXPECT_EQ(pipedLines, (QStringList{"\n", "\n\n"}));
    // Every tick wrote at most one piece, and more than the longest line had to arrive.
    const auto longestLine = static_cast<qint64>(host::TextModeReader::kMaxLineBytes);
    EXPECT_GT(fed, longestLine);
    EXPECT_GT(ticksDuringRead, longestLine / kPieceBytes);
    // The feeder ticks every millisecond; between two of its ticks the metronome, beating
    // about once a millisecond, never got far (a quarter of a second of beats, counted).
    EXPECT_LE(longestGap, kMaxBeatsBetweenTicks);
}

// The cut recordings of the log player's tests, read by the host's own line reader (its
// chunks and batches, not a stand-in's) and chosen through its file dialog service.
TEST_F(HostAppEndToEndTest, ACutScanLogThroughTheHostsReaderPlaysItsWholeRecordsThenSaysSo) {
    app::LocaleSettings::instance().useLocale(app::AppLocale::en);
    QWidget screen;
    screen.resize(400, 300);
    screen.show();
    app::test::DialogAnswerer answerer(&screen);
    app::test::FakeLogLoadTarget target;
    qor::MeasurementDataNotifier latest;
    app::LogPlayerNotifier player(latest, [] { return 1; });
    app::LogExtractor extractor(hardware, &messenger, target, &screen);
    app::test::checkCutScanLogsThroughBrowse(player, extractor, answerer, &screen,
                                             [this](const QString& name, const QString& text) {
                                                 ASSERT_TRUE(QCoro::waitFor(hardware.write(path(name.toUtf8().constData()), text)));
                                                 dialogs.answer = path(name.toUtf8().constData()).toStdString();
                                             });
}

namespace {

// A file service whose disk notes the thread of every write.
class WatchedDiskTest : public testing::Test {
protected:
    WatchedDiskTest() {
        host::FileAccessor::bindChannels(&messenger, &files);
        host::StorageAccessor::bindChannels(&messenger, &storage);
    }
    std::vector<QThread*> writeThreads() {
        const std::lock_guard<std::mutex> lock(mutex);
        return threads;
    }

    QTemporaryDir dir;
    engine::Messenger messenger;
    std::mutex mutex;
    std::vector<QThread*> threads;
    host::FileAccessorImpl files{nullptr, &messenger, nullptr, {}, [this](const std::string& path, const std::string& text) {
                                     {
                                         const std::lock_guard<std::mutex> lock(mutex);
                                         threads.push_back(QThread::currentThread());
                                     }
                                     return host::FileAccessorImpl::writeFile(path, text);
                                 }};
    host::StorageAccessorImpl storage;
    app::HardwareAccessor hardware{&messenger};
};

}  // namespace

// A recording's header and batches reach the disk on a thread of the file service,
// never on the window's, in the order written: the file holds exactly the header
// and the records.
TEST_F(WatchedDiskTest, RecordingWritesRunOffTheWindowThreadAndKeepEveryByte) {
    const QString log = dir.filePath("rec.qlx");
    const QString header = QStringLiteral("[appName]\r\nKorvane Ostrel\r\n[timestamp]\r\n");
    QString expected = header;
    app::Logger logger(hardware, &messenger);
    ASSERT_TRUE(QCoro::waitFor(logger.start(log, header)));
    for (int i = 0; i < app::Logger::kBatchSize + 30; ++i) {
        // Text beyond ASCII too: the bytes are UTF-8 as before.
        const QString record = QStringLiteral("%1,\u00b5,%2\r\n").arg(i).arg(QString(i % 7 + 1, QLatin1Char('x')));
        expected += record;
        ASSERT_EQ(QCoro::waitFor(logger.write(log, record)), app::WriteResult::success);
    }
    ASSERT_EQ(QCoro::waitFor(logger.forciblyWrite(log)), app::WriteResult::success);
    QCoro::waitFor(logger.stop(log));

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected.toUtf8());
    const std::vector<QThread*> used = writeThreads();
    ASSERT_EQ(used.size(), 3u);  // the header, a full batch, the rest
    for (QThread* thread : used) EXPECT_NE(thread, QThread::currentThread());
}

// A batch that does not reach the disk whole (here: over the process's file-size
// limit, as on a full disk) is cut back off the file on the writer thread and
// reported as a failed write through the channel; the next one is written.
TEST_F(WatchedDiskTest, AFailedBatchIsCutBackAndReportedOverTheChannel) {
    const QString log = dir.filePath("full.qlx");
    ASSERT_TRUE(QCoro::waitFor(hardware.write(log, "header\r\n")));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = QCoro::waitFor(hardware.write(log, QString(64 * 1024, QLatin1Char('x'))));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    ASSERT_TRUE(QCoro::waitFor(hardware.write(log, "next\r\n")));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("header\r\nnext\r\n"));
    EXPECT_EQ(writeThreads().size(), 3u);
}
