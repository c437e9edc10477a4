// Scan-log recording against real files in a temporary folder, served on the host
// channels; the write worker runs on its own thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

#include "ChannelName.h"
#include "Dialog/Extension/LineProgressDialog.h"
#include "File/QlxLog/QlxParser.h"
#include "MessageChannel.h"
#include "Hardware/HardwareAccessor.h"
#include "Isolate/WriteIsolateManager.h"
#include "Messenger.h"
#include "Page/Actions/FileActionLogic.h"
#include "Page/Logger/KeepAwake.h"
#include "Page/Logger/LogRecorder.h"
#include "Page/Logger/Logger.h"
#include "Page/Logger/LoggerNotifier.h"
#include "Page/Logger/WriteIsolateWrapper.h"
#include "Page/Preference/SharedPreferencesProvider.h"
#include "i18n/LocaleSettings.h"
#include "support/DialogAnswers.h"
#include "support/HeldDiskWrites.h"
#include "support/TempFolderHost.h"

using namespace app;

namespace {

class CountingKeepAwake : public KeepAwake {
public:
    void enable() override {
        ++enables;
        KeepAwake::enable();
    }
    int enables = 0;
};

// The records of a scan-log file as the reader sees them.
std::vector<qor::LogRecord> recordsOf(const QByteArray& bytes) {
    qor::QlxParser parser;
    for (const QByteArray& line : bytes.split('\n')) parser.add(line.toStdString());
    parser.finish();
    std::vector<qor::LogRecord> records;
    while (auto record = parser.removeFirstRecord()) records.push_back(std::move(*record));
    return records;
}

std::vector<std::int64_t> timestampsOf(const std::vector<qor::LogRecord>& records) {
    std::vector<std::int64_t> stamps;
    for (const auto& record : records) stamps.push_back(record.measurementData.timestamp);
    return stamps;
}

std::vector<std::int64_t> range(std::int64_t first, std::int64_t count) {
    std::vector<std::int64_t> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), first);
    return values;
}

class LogRecordingTest : public testing::Test {
protected:
    LogRecordingTest() {
        LocaleSettings::instance().useLocale(AppLocale::en);
        screen.resize(400, 300);
        screen.show();
        QCoro::waitFor(preferences.qlxFolderPath().setValue(host.folder()));
        QCoro::waitFor(preferences.notShowLoggingSetting().setValue(true));
    }

    LogRecorderSources sources() {
        LogRecorderSources s;
        s.isConnected = [this] { return connected; };
        s.information = [this] { return information; };
        s.latestScan = [this] { return scan; };
        s.isBluetooth = [] { return false; };
        s.header = [](const qor::VntInformation&, int) { return std::string("[appName]\r\nKorvane Ostrel\r\n"); };
        s.now = [this] { return clock; };
        return s;
    }

    // One received scan with the timestamp (in sensor milliseconds) `stamp` x 1000.
    void receive(std::int64_t stamp) {
        scan = qor::MeasurementData{.type = qor::MeasurementType::distanceIntensity,
                                    .timestamp = stamp * 1000,
                                    .range = qor::ReadOnlyList<int>(std::vector<int>(20, 1500)),
                                    .intensity = qor::ReadOnlyList<int>(std::vector<int>(20, 300))};
        pending.push_back(recorder.writeScanData(&screen));
    }
    void receive(std::int64_t first, std::int64_t count) {
        for (std::int64_t i = 0; i < count; ++i) receive(first + i);
    }
    void settle() {
        for (auto& task : pending) QCoro::waitFor(task);
        pending.clear();
    }

    FileActionLogic::Services recordingServices() {
        FileActionLogic::Services services;
        services.recorder = &recorder;
        services.loggerNotifier = &notifier;
        services.preferences = &preferences;
        return services;
    }

    // From here the disk answers no write until releaseHeld(): the writes wait, in order.
    void holdWrites() { disk.hold(); }
    void releaseHeld() { disk.release(); }

    QCoro::Task<> startRecording() { return actions.startLogging(&screen); }
    QCoro::Task<> stopRecording() { return actions.stopLogging(&screen); }

    engine::Messenger messenger;
    TempFolderHost host{messenger};
    HardwareAccessor hardware{&messenger};
    QTemporaryDir preferencesDir;
    SharedPreferencesProvider preferences{preferencesDir.filePath(QStringLiteral("preferences.kop"))};
    QWidget screen;
    bool connected = true;
    std::shared_ptr<const qor::VntInformation> information = std::make_shared<const qor::VntInformation>();
    qor::MeasurementData scan;
    QDateTime clock{QDate(2024, 5, 1), QTime(9, 3, 7)};
    CountingKeepAwake keepAwake;
    LoggerNotifier notifier;
    Logger logger{hardware, &messenger};
    LogRecorder recorder{logger, notifier, preferences, nullptr, keepAwake, sources()};
    FileActionLogic actions{recordingServices()};
    std::vector<QCoro::Task<>> pending;
    HeldDiskWrites disk{messenger};
};

// The progress of the end of a recording, once it shows.
inputs::LineProgressDialog* writingProgress() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<inputs::LineProgressDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->objectName() == QStringLiteral("LogWriting")) return dialog;
    }
    return nullptr;
}

QString progressCount(const inputs::LineProgressDialog* dialog) {
    const auto* count = dialog->findChild<QLabel*>(QStringLiteral("progressCount"));
    return count ? count->text() : QString();
}

}  // namespace

TEST(WriteWorker, OverlappingWritesAreAllAnsweredInOrderAndAFailedWriteIsFalse) {
    engine::Messenger messenger;
    TempFolderHost host(messenger);
    std::unique_ptr<WriteIsolateManager> manager = QCoro::waitFor(WriteIsolateManager::make(&messenger));
    ASSERT_NE(manager, nullptr);
    const QString log = host.path("a.qlx");
    std::vector<QCoro::Task<bool>> writes;
    for (int i = 0; i < 5; ++i) writes.push_back(manager->invoke(log, QStringLiteral("line %1\r\n").arg(i)));
    for (auto& write : writes) EXPECT_TRUE(QCoro::waitFor(write));
    EXPECT_EQ(host.contents(log), "line 0\r\nline 1\r\nline 2\r\nline 3\r\nline 4\r\n");

    host.diskLimitBytes = 0;
    EXPECT_FALSE(QCoro::waitFor(manager->invoke(log, "more")));
    QCoro::waitFor(manager->close());
    EXPECT_FALSE(manager->isRunning());
    EXPECT_FALSE(QCoro::waitFor(manager->invoke(log, "after")));
    QCoro::waitFor(manager->close());  // returns at once
}

// The end of a recording takes back the writes of a file whose worker is still being
// started (a split under way): that worker writes nothing once it is up, not even the new
// file's header, so the disk is left nothing of the recording to write.
TEST(WriteWorkers, ATakeBackWhileANewWorkerStartsLeavesItNothingToWrite) {
    engine::Messenger messenger;
    TempFolderHost host(messenger);
    HeldDiskWrites disk(messenger);
    disk.hold();
    WriteIsolateWrapper writers(&messenger);
    const QString second = host.path("second.qlx");
    QCoro::Task<bool> making = writers.make(second, QStringLiteral("[header]\r\n"));
    const auto dropped = QCoro::waitFor(writers.dropWrites({second}));
    ASSERT_TRUE(spinUntil([&] { return making.isReady() || disk.held() > 0; }));
    EXPECT_EQ(disk.held(), 0u) << "the new worker wrote its header after the take-back";
    disk.release();
    EXPECT_FALSE(QCoro::waitFor(making));
    EXPECT_FALSE(QFileInfo::exists(second));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped.front().first, second);
    ASSERT_TRUE(spinUntil([&] { return writers.runningWorkers() == 0 && !writers.hasManager(); }));
}

TEST(LoggerFileName, TheLabelKeepsOnlySafeCharacters) {
    const QDateTime time(QDate(2024, 5, 1), QTime(9, 3, 7));
    const struct {
        const char* label;
        const char* name;
    } cases[] = {
        {"line2", "line2_2024_05_01_09_03_07.qlx"},
        {"", "2024_05_01_09_03_07.qlx"},
        {"..\\..\\evil/x:y*z?", "....evilxyz_2024_05_01_09_03_07.qlx"},
        {"a b-c_d.e", "ab-c_d.e_2024_05_01_09_03_07.qlx"},
        {"/", "2024_05_01_09_03_07.qlx"},
    };
    for (const auto& c : cases) EXPECT_EQ(Logger::getFileName(QString::fromUtf8(c.label), time), c.name) << c.label;
}

TEST_F(LogRecordingTest, ARecordingSplitsEveryIntervalAndLosesNoRecord) {
    QCoro::waitFor(preferences.qlxFileLabel().setValue("line 2"));
    QCoro::waitFor(startRecording());
    ASSERT_EQ(notifier.state(), LoggingState::running);
    EXPECT_TRUE(keepAwake.isEnabled());
    const QString first = host.path("line2_2024_05_01_09_03_07.qlx");
    EXPECT_EQ(notifier.filePath(), first);

    clock = clock.addSecs(60);
    receive(0, 150);  // one batch written, 50 buffered
    settle();
    clock = clock.addSecs(9 * 60);  // 10 minutes after the start: the next scan opens a new file
    receive(150, 30);
    settle();
    EXPECT_EQ(notifier.numberOfLogFiles(), 2);
    const QString second = host.path("line2_2024_05_01_09_13_07.qlx");
    EXPECT_EQ(notifier.filePath(), second);
    ASSERT_TRUE(spinUntil([&] { return logger.writers().runningWorkers() == 1; }));

    auto stopping = stopRecording();
    const auto saved = answerDialog();
    QCoro::waitFor(stopping);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->key, "LogSuccessfully");
    EXPECT_EQ(saved->lines, QStringList{"Log file saved."});
    EXPECT_EQ(notifier.state(), LoggingState::stopped);
    EXPECT_FALSE(keepAwake.isEnabled());
    EXPECT_EQ(logger.writers().runningWorkers(), 0);
    EXPECT_EQ(host.moveCalls, 1);

    EXPECT_EQ(host.files(), (QStringList{"line2_2024_05_01_09_03_07.qlx", "line2_2024_05_01_09_13_07.qlx"}));
    EXPECT_EQ(timestampsOf(recordsOf(host.contents(first))), range(0, 100));
    const QByteArray secondText = host.contents(second);
    EXPECT_TRUE(secondText.startsWith("[appName]\r\n"));
    EXPECT_EQ(timestampsOf(recordsOf(secondText)), range(100, 80));  // the buffered 50, then the 30 after the split
}

TEST_F(LogRecordingTest, ScansAfterTheMaximumTimeStopTheRecordingUnlessIgnored) {
    QCoro::waitFor(preferences.maxLoggingTime().setValue(1));
    QCoro::waitFor(preferences.splitMinutes().setValue(-1));
    QCoro::waitFor(startRecording());
    receive(0, 3);
    settle();
    clock = clock.addSecs(60);
    receive(3);
    const auto saved = answerDialog();
    settle();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->key, "LogSuccessfully");
    EXPECT_EQ(notifier.state(), LoggingState::stopped);
    EXPECT_EQ(timestampsOf(recordsOf(host.contents(notifier.filePath()))), range(0, 3));

    QCoro::waitFor(preferences.isIgnoreMaxTime().setValue(true));
    clock = clock.addSecs(1);
    QCoro::waitFor(startRecording());
    clock = clock.addSecs(5 * 60);
    receive(10, 2);
    settle();
    EXPECT_EQ(notifier.state(), LoggingState::running);
    auto stopping = stopRecording();
    answerDialog();
    QCoro::waitFor(stopping);
    EXPECT_EQ(timestampsOf(recordsOf(host.contents(notifier.filePath()))), range(10, 2));
}

// A disk that stops taking writes (full, or failing as a read-only one does): the file keeps
// the records up to the last whole batch written, and the message counts every scan taken
// that is not in it: the batch the disk refused and those taken after it.
TEST_F(LogRecordingTest, AFailingOrFullDiskEndsTheRecordingAndCountsTheScansNotInTheFile) {
    const QString notWritten = "120 scans could not be written and are not in the log file.";
    const struct {
        const char* name;
        qint64 freeMiBAfter;
        const char* key;
        QStringList lines;
        bool saved;
    } cases[] = {
        {"failing", 1 << 20, "LogFailedToWrite", {"Failed to write the measurement log.", notWritten}, false},
        {"full", 0, "LogLackOfSpace",
         {"This device doesn't have enough free space to store log files.", notWritten}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock = clock.addSecs(1);
        host.diskLimitBytes.reset();
        host.freeSpaceMiB = 1 << 20;
        QCoro::waitFor(startRecording());
        const QString log = notifier.filePath();
        receive(0, 100);
        settle();
        host.diskLimitBytes = host.contents(log).size() + 500;  // the next batch does not fit
        host.freeSpaceMiB = c.freeMiBAfter;
        receive(100, 120);  // one batch refused, 20 taken after it
        const auto failed = answerDialog();
        std::optional<ShownDialog> saved;
        if (c.saved) saved = answerDialog();
        settle();
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->key, c.key);
        EXPECT_EQ(failed->lines, c.lines);
        if (c.saved) {
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->key, "LogSuccessfully");
            EXPECT_EQ(saved->lines, QStringList{"Log file saved."}) << "the count is told once";
        } else {
            EXPECT_FALSE(answerDialog(0, 300)) << "no closing notification after a failed write";
        }
        EXPECT_EQ(notifier.state(), LoggingState::stopped);
        EXPECT_FALSE(keepAwake.isEnabled());
        EXPECT_EQ(logger.writers().runningWorkers(), 0);
        EXPECT_EQ(timestampsOf(recordsOf(host.contents(log))), range(0, 100));
        EXPECT_EQ(logger.recordsLeftOut(), 220 - 100) << "every scan taken is in the file or counted";
    }
}

TEST_F(LogRecordingTest, ShortSpaceStopsAfterTheBatchIsWritten) {
    const struct {
        qint64 freeMiB;
        bool stops;
    } cases[] = {{100, false}, {-1, false}, {99, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freeMiB);
        clock = clock.addSecs(1);
        host.freeSpaceMiB = c.freeMiB;
        QCoro::waitFor(startRecording());
        receive(0, 100);
        std::optional<ShownDialog> space;
        std::optional<ShownDialog> saved;
        if (c.stops) {
            space = answerDialog();
            saved = answerDialog();
        }
        settle();
        EXPECT_EQ(notifier.state(), c.stops ? LoggingState::stopped : LoggingState::running);
        EXPECT_EQ(timestampsOf(recordsOf(host.contents(notifier.filePath()))), range(0, 100));
        if (c.stops) {
            ASSERT_TRUE(space && saved);
            EXPECT_EQ(space->key, "LogLackOfSpace");
            EXPECT_EQ(space->lines, QStringList{"This device doesn't have enough free space to store log files."});
            EXPECT_EQ(saved->key, "LogSuccessfully");
        } else {
            auto stopping = stopRecording();
            answerDialog();
            QCoro::waitFor(stopping);
        }
    }
}

TEST_F(LogRecordingTest, TwoRecordingsWithTheSameLabelInOneSecondGetTwoFiles) {
    for (int i = 0; i < 2; ++i) {
        QCoro::waitFor(startRecording());
        receive(i * 10, 5);
        settle();
        auto stopping = stopRecording();
        answerDialog();
        QCoro::waitFor(stopping);
    }
    EXPECT_EQ(host.files(), (QStringList{"2024_05_01_09_03_07.qlx", "2024_05_01_09_03_07_1.qlx"}));
    EXPECT_EQ(timestampsOf(recordsOf(host.contents(host.path("2024_05_01_09_03_07.qlx")))), range(0, 5));
    EXPECT_EQ(timestampsOf(recordsOf(host.contents(host.path("2024_05_01_09_03_07_1.qlx")))), range(10, 5));
}

TEST_F(LogRecordingTest, AFailedHeaderWriteIsAFailureAndReleasesKeepAwake) {
    host.diskLimitBytes = 0;
    auto starting = startRecording();
    const auto failed = answerDialog();
    QCoro::waitFor(starting);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->key, "LogFailedToWrite");
    EXPECT_EQ(notifier.state(), LoggingState::stopped);
    EXPECT_EQ(keepAwake.enables, 1);
    EXPECT_FALSE(keepAwake.isEnabled());
    ASSERT_TRUE(spinUntil([&] { return logger.writers().runningWorkers() == 0; }));
}

TEST_F(LogRecordingTest, ARefusedFolderShowsTheWriteErrorAndStartsNothing) {
    QCoro::waitFor(preferences.qlxFolderPath().setValue(host.path("missing")));
    auto starting = startRecording();
    const auto failed = answerDialog();
    QCoro::waitFor(starting);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->key, "LogFailedToWrite");
    EXPECT_EQ(notifier.state(), LoggingState::stopped);
    EXPECT_EQ(keepAwake.enables, 0);
    EXPECT_EQ(logger.writers().runningWorkers(), 0);
}

// A disk that stops for a while: the writes are held unanswered while three batches of
// records of about 66 000 characters (20 M characters, more than a second of a fast
// sensor) arrive. Every batch goes on to the disk at once, none waits for the answer to
// the one before, and the recording goes on; once the disk answers, the file holds
// every record in order and the recording ends as usual.
TEST_F(LogRecordingTest, APauseOfTheDiskIsRiddenThroughWithoutLosingARecord) {
    QCoro::waitFor(preferences.splitMinutes().setValue(-1));
    QCoro::waitFor(startRecording());
    ASSERT_EQ(notifier.state(), LoggingState::running);
    const QString log = notifier.filePath();
    holdWrites();
    const int steps = 6000;
    for (int i = 0; i < 3 * Logger::kBatchSize; ++i) {
        scan = qor::MeasurementData{.type = qor::MeasurementType::distanceIntensity,
                                    .timestamp = i * 1000,
                                    .range = qor::ReadOnlyList<int>(std::vector<int>(steps, 15000 + i)),
                                    .intensity = qor::ReadOnlyList<int>(std::vector<int>(steps, 3000))};
        pending.push_back(recorder.writeScanData(&screen));
    }
    ASSERT_TRUE(spinUntil([&] { return disk.held() == 3; }, 60000)) << disk.held() << " batches reached the disk";
    EXPECT_GT(logger.charactersUnderWay(), qsizetype{16} << 20);
    EXPECT_EQ(notifier.state(), LoggingState::running);
    EXPECT_FALSE(answerDialog(0, 300)) << "nothing to tell while the disk catches up";

    releaseHeld();
    settle();
    ASSERT_TRUE(spinUntil([&] { return logger.charactersUnderWay() == 0; }, 60000));
    EXPECT_EQ(notifier.state(), LoggingState::running);
    auto stopping = stopRecording();
    const auto saved = answerDialog(0, 60000);
    QCoro::waitFor(stopping);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->key, "LogSuccessfully");
    EXPECT_EQ(saved->lines, QStringList{"Log file saved."});
    const QByteArray text = host.contents(log);
    EXPECT_TRUE(text.endsWith("\r\n"));
    EXPECT_EQ(timestampsOf(recordsOf(text)), range(0, 3 * Logger::kBatchSize));
}

// The disk stays behind past the bound on the text under way (set to one batch here).
// The batch that finds the bound passed is left out and the recording goes on while the
// disk may still catch up; the count of scans left out shows on screen from then on, and
// the end of the recording tells it again. A disk that is still putting bytes into the file
// is slow, not stopped: past the slow-disk limit (no time at all here) the recording goes
// on. Only a disk that wrote nothing for the limit stops the recording: what it still holds
// is taken back at once, so the file keeps whole records and the message counts every scan
// that is not in it.
TEST_F(LogRecordingTest, ADiskBehindThePastBoundLeavesScansOutAndSaysSo) {
    const struct {
        const char* name;
        std::chrono::milliseconds slowDiskLimit;
        bool bytesLand;
        bool stops;
    } cases[] = {{"caught up", std::chrono::hours(1), false, false},
                 {"slow but writing", std::chrono::milliseconds(0), true, false},
                 {"stopped", std::chrono::milliseconds(0), false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock = clock.addSecs(1);
        QCoro::waitFor(startRecording());
        ASSERT_EQ(notifier.state(), LoggingState::running);
        EXPECT_EQ(notifier.recordsLeftOut(), 0);
        const QString log = notifier.filePath();
        logger.setLimits(1, c.slowDiskLimit, std::chrono::minutes(10));
        holdWrites();
        receive(0, 100);
        ASSERT_TRUE(spinUntil([&] { return disk.held() == 1; }, 60000));
        receive(100, 100);  // the disk has not answered: left out
        EXPECT_EQ(notifier.recordsLeftOut(), 100) << "told while it happens";
        // The scan that closed the left-out batch: its task ends once the disk was looked at.
        QCoro::Task<> leftOutBatch = std::move(pending.back());
        pending.pop_back();
        QCoro::waitFor(leftOutBatch);
        if (c.bytesLand) disk.landPartOfFirst();
        receive(200, 100);  // left out again, past the limit
        const QString leftOut = "200 scans came faster than the disk could write them and are not in the log file.";
        if (c.stops) {
            ASSERT_TRUE(spinUntil([&] { return notifier.state() == LoggingState::stopped; }, 60000));
            receive(300, 20);  // after the stop: not recorded
            const auto behind = answerDialog(0, 60000);
            settle();
            ASSERT_TRUE(behind) << "the message does not wait for a disk that stopped";
            EXPECT_EQ(behind->key, "LogDiskBehind");
            EXPECT_EQ(behind->lines,
                      (QStringList{"Logging was stopped: the disk could not keep up with the sensor.",
                                   "300 scans came faster than the disk could write them and are not in the log file."}));
            EXPECT_EQ(disk.held(), 0u) << "what the disk held was taken back";
            EXPECT_EQ(recordsOf(host.contents(log)).size(), 0u);
            EXPECT_EQ(logger.recordsLeftOut(), 300);
            EXPECT_FALSE(answerDialog(0, 300)) << "no closing notification after the disk fell behind";
            releaseHeld();
        } else {
            QCoro::Task<> secondLeftOut = std::move(pending.back());
            pending.pop_back();
            QCoro::waitFor(secondLeftOut);
            EXPECT_EQ(notifier.state(), LoggingState::running);
            releaseHeld();
            settle();
            receive(300, 100);  // the disk has caught up: taken again
            settle();
            auto stopping = stopRecording();
            const auto saved = answerDialog(0, 60000);
            QCoro::waitFor(stopping);
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->key, "LogSuccessfully");
            EXPECT_EQ(saved->lines, (QStringList{"Log file saved.", leftOut}));
            std::vector<std::int64_t> kept = range(0, 100);
            for (std::int64_t stamp : range(300, 100)) kept.push_back(stamp);
            EXPECT_EQ(timestampsOf(recordsOf(host.contents(log))), kept);
            EXPECT_EQ(logger.recordsLeftOut(), 200);
        }
        ASSERT_TRUE(spinUntil([&] { return logger.writers().runningWorkers() == 0; }, 60000));
        logger.setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit);
    }
}

// Stop on a disk that holds its writes: the progress shows what is still to be written and
// leaves the window free to work in. While the program runs the end waits for the disk as
// long as it takes (the leaving bound, passed long ago here, does not apply): a disk that
// catches up gets every record. The progress's Cancel takes back what the disk has not
// written: the file holds the records up to the last batch written, and the closing
// message counts the scans that are not in it.
TEST_F(LogRecordingTest, StopWaitsUntilTheDiskHasWrittenEverythingUnlessTheUserCancels) {
    const struct {
        const char* name;
        bool cancels;
    } cases[] = {{"catches up", false}, {"cancelled", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock = clock.addSecs(1);
        QCoro::waitFor(preferences.splitMinutes().setValue(-1));
        QCoro::waitFor(startRecording());
        ASSERT_EQ(notifier.state(), LoggingState::running);
        const QString log = notifier.filePath();
        receive(0, 100);  // written
        settle();
        logger.setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit, std::chrono::milliseconds(0));
        holdWrites();
        receive(100, 250);  // two batches held, 50 buffered
        ASSERT_TRUE(spinUntil([&] { return disk.held() == 2; }, 60000));
        auto stopping = stopRecording();
        ASSERT_TRUE(spinUntil([&] { return writingProgress() != nullptr; }, 60000)) << "no progress while waiting";
        EXPECT_EQ(progressCount(writingProgress()), "0 / 250");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window stays free to work in";
        EXPECT_EQ(notifier.state(), LoggingState::stopped);
        disk.releaseFirst();
        ASSERT_TRUE(spinUntil([&] { return progressCount(writingProgress()) == "100 / 250"; }, 60000));
        EXPECT_FALSE(answerDialog(0, 300)) << "still waiting for the disk";
        std::optional<ShownDialog> saved;
        if (c.cancels) {
            auto* cancel = writingProgress()->findChild<QPushButton*>(QStringLiteral("progressCancel"));
            ASSERT_NE(cancel, nullptr);
            cancel->click();
        } else {
            releaseHeld();
        }
        saved = answerDialog(0, 60000);
        QCoro::waitFor(stopping);
        settle();
        EXPECT_EQ(writingProgress(), nullptr);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->key, "LogSuccessfully");
        if (!c.cancels) {
            EXPECT_EQ(saved->lines, QStringList{"Log file saved."});
            EXPECT_EQ(timestampsOf(recordsOf(host.contents(log))), range(0, 350));
            EXPECT_EQ(disk.dropCalls(), 0);
        } else {
            EXPECT_EQ(saved->lines,
                      (QStringList{"Log file saved.",
                                   "150 scans came faster than the disk could write them and are not in the log file."}));
            EXPECT_EQ(timestampsOf(recordsOf(host.contents(log))), range(0, 200));
            EXPECT_EQ(disk.held(), 0u) << "every write not done was taken back";
        }
        ASSERT_TRUE(spinUntil([&] { return logger.writers().runningWorkers() == 0; }, 60000));
        releaseHeld();
        logger.setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit);
    }
}

// REC at once after Stop while the disk still holds the first file's writes: the new
// recording starts once the first one has ended, each file gets its own records, and
// each end tells its own outcome.
TEST_F(LogRecordingTest, ANewRecordingStartsAfterThePreviousOneHasEnded) {
    QCoro::waitFor(preferences.splitMinutes().setValue(-1));
    QCoro::waitFor(startRecording());
    const QString first = notifier.filePath();
    logger.setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit, std::chrono::minutes(10));
    holdWrites();
    receive(0, 150);
    ASSERT_TRUE(spinUntil([&] { return disk.held() == 1; }, 60000));
    auto stopping = stopRecording();
    clock = clock.addSecs(1);
    auto starting = startRecording();
    spinUntil([] { return false; }, 200);
    EXPECT_EQ(notifier.state(), LoggingState::stopped) << "the second recording waits for the first one's end";
    EXPECT_EQ(notifier.filePath(), first);
    releaseHeld();
    const auto savedFirst = answerDialog(0, 60000);
    QCoro::waitFor(stopping);
    QCoro::waitFor(starting);
    settle();
    ASSERT_TRUE(savedFirst);
    EXPECT_EQ(savedFirst->lines, QStringList{"Log file saved."});
    ASSERT_EQ(notifier.state(), LoggingState::running);
    const QString second = notifier.filePath();
    EXPECT_NE(second, first);
    receive(1000, 30);
    settle();
    auto stoppingSecond = stopRecording();
    const auto savedSecond = answerDialog(0, 60000);
    QCoro::waitFor(stoppingSecond);
    ASSERT_TRUE(savedSecond);
    EXPECT_EQ(savedSecond->lines, QStringList{"Log file saved."});
    EXPECT_EQ(timestampsOf(recordsOf(host.contents(first))), range(0, 150));
    EXPECT_EQ(timestampsOf(recordsOf(host.contents(second))), range(1000, 30));
    logger.setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit);
}

// REC at once after Stop on a disk that holds the first file's writes, with "Log file saved."
// left unanswered: the next recording starts as soon as the first file is whole, and the
// first end's message stays until the user answers it.
TEST_F(LogRecordingTest, ARecordAfterStopStartsOnceTheFileIsWholeWithoutWaitingForTheMessage) {
    QCoro::waitFor(preferences.splitMinutes().setValue(-1));
    QCoro::waitFor(startRecording());
    const QString first = notifier.filePath();
    holdWrites();
    receive(0, 150);
    ASSERT_TRUE(spinUntil([&] { return disk.held() == 1; }, 60000));
    auto stopping = stopRecording();
    clock = clock.addSecs(1);
    auto starting = startRecording();
    releaseHeld();
    ASSERT_TRUE(spinUntil([&] { return notifier.state() == LoggingState::running; }, 60000))
        << "the start waited for the message of the end before";
    QCoro::waitFor(starting);
    EXPECT_EQ(timestampsOf(recordsOf(host.contents(first))), range(0, 150));
    const QString second = notifier.filePath();
    EXPECT_NE(second, first);
    const auto savedFirst = answerDialog(0, 60000);
    QCoro::waitFor(stopping);
    ASSERT_TRUE(savedFirst);
    EXPECT_EQ(savedFirst->lines, QStringList{"Log file saved."});
    receive(1000, 30);
    settle();
    auto stoppingSecond = stopRecording();
    const auto savedSecond = answerDialog(0, 60000);
    QCoro::waitFor(stoppingSecond);
    ASSERT_TRUE(savedSecond);
    EXPECT_EQ(timestampsOf(recordsOf(host.contents(second))), range(1000, 30));
}

// REC while the previous end waits for a disk that writes nothing of it for the bound: the
// start gives up and says so, and the end before goes on and keeps its own outcome.
TEST_F(LogRecordingTest, ARecordWhileThePreviousEndIsStuckSaysSoAndStartsNothing) {
    QCoro::waitFor(preferences.splitMinutes().setValue(-1));
    QCoro::waitFor(startRecording());
    const QString first = notifier.filePath();
    holdWrites();
    receive(0, 150);
    ASSERT_TRUE(spinUntil([&] { return disk.held() == 1; }, 60000));
    auto stopping = stopRecording();
    recorder.setPreviousEndBound(std::chrono::milliseconds(0));
    clock = clock.addSecs(1);
    auto starting = startRecording();
    const auto told = answerDialog(0, 60000);
    QCoro::waitFor(starting);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->lines, QStringList{"The previous log file is still being written and the disk has stopped writing "
                                       "it. Logging was not started."});
    EXPECT_EQ(notifier.state(), LoggingState::stopped);
    EXPECT_EQ(host.files(), QStringList{QFileInfo(first).fileName()}) << "no second file";
    releaseHeld();
    const auto saved = answerDialog(0, 60000);
    QCoro::waitFor(stopping);
    settle();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lines, QStringList{"Log file saved."});
    EXPECT_EQ(timestampsOf(recordsOf(host.contents(first))), range(0, 150));
    recorder.setPreviousEndBound(LogRecorder::kPreviousEndBound);
}

// A close during a split on a disk that holds the writes: the new file's header waits behind
// the first file's batches, which take the scans until it is written. When the leaving bound
// passes, the writes of every file are taken back, whichever worker carried them, so the
// disk holds nothing more to write; each file is told only for the scans that are really not
// in it, and every scan taken is in a file or counted.
TEST_F(LogRecordingTest, AClosingDuringASplitTakesBackTheWritesOfEveryFileAndCountsThem) {
    QCoro::waitFor(startRecording());
    const QString first = notifier.filePath();
    logger.setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit, std::chrono::hours(1));
    holdWrites();
    receive(0, 100);
    ASSERT_TRUE(spinUntil([&] { return disk.held() == 1; }, 60000));
    clock = clock.addSecs(10 * 60);
    receive(100);  // the split is due
    receive(101, 199);
    // Three batches and the second file's header.
    ASSERT_TRUE(spinUntil([&] { return disk.held() == 4; }, 60000)) << disk.held();
    EXPECT_EQ(notifier.numberOfLogFiles(), 2);
    EXPECT_EQ(notifier.filePath(), first) << "the scans go to the first file until the second one has its header";

    logger.setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit, std::chrono::milliseconds(0));
    auto leaving = recorder.leave(&screen);
    const auto saved = answerDialog(0, 60000);
    QCoro::waitFor(leaving);
    settle();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lines,
              (QStringList{"Log file saved.", "2024_05_01_09_03_07.qlx: 300 scans came faster than the disk could "
                                              "write them and are not in this file."}));
    EXPECT_EQ(disk.held(), 0u) << "nothing left for the disk to write";
    EXPECT_EQ(recordsOf(host.contents(first)).size(), 0u);
    const QString second = host.path("2024_05_01_09_13_07.qlx");
    EXPECT_EQ(recordsOf(host.contents(second)).size(), 0u);
    EXPECT_EQ(logger.recordsLeftOut(), 300);
    ASSERT_TRUE(spinUntil([&] { return logger.writers().runningWorkers() == 0; }, 60000));
    logger.setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit);
}

// Scans left out of each file of a split recording are told for that file at the end.
TEST_F(LogRecordingTest, ScansLeftOutAreCountedForEachFileOfASplitRecording) {
    QCoro::waitFor(startRecording());
    const QString first = notifier.filePath();
    logger.setLimits(1, std::chrono::hours(1), std::chrono::minutes(10));
    holdWrites();
    receive(0, 100);
    ASSERT_TRUE(spinUntil([&] { return disk.held() == 1; }, 60000));
    receive(100, 100);  // left out of the first file
    releaseHeld();
    settle();
    clock = clock.addSecs(10 * 60);
    receive(200);  // opens the second file
    settle();
    ASSERT_EQ(notifier.numberOfLogFiles(), 2);
    const QString second = notifier.filePath();
    holdWrites();
    receive(201, 99);
    ASSERT_TRUE(spinUntil([&] { return disk.held() == 1; }, 60000));
    receive(300, 100);  // left out of the second file
    receive(400, 30);   // buffered: written at the end
    EXPECT_EQ(notifier.recordsLeftOut(), 200);
    releaseHeld();
    settle();
    auto stopping = stopRecording();
    const auto saved = answerDialog(0, 60000);
    QCoro::waitFor(stopping);
    settle();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lines,
              (QStringList{"Log file saved.",
                           "2024_05_01_09_03_07.qlx: 100 scans came faster than the disk could write them and are not "
                           "in this file.",
                           "2024_05_01_09_13_07.qlx: 100 scans came faster than the disk could write them and are not "
                           "in this file."}));
    EXPECT_EQ(timestampsOf(recordsOf(host.contents(first))), range(0, 100));
    std::vector<std::int64_t> kept = range(200, 100);
    for (std::int64_t stamp : range(400, 30)) kept.push_back(stamp);
    EXPECT_EQ(timestampsOf(recordsOf(host.contents(second))), kept);
    logger.setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit);
}

// Counts for one file that come in turn with another file's (the first file's batches
// answered after the split) make one entry for that file, with its total.
TEST_F(LogRecordingTest, EachFileIsCountedOnceWithItsTotal) {
    QCoro::waitFor(startRecording());
    const QString first = notifier.filePath();
    const QString second = host.path("second.qlx");
    logger.setLimits(1, std::chrono::hours(1), std::chrono::minutes(10));
    holdWrites();
    const auto batch = [&](const QString& path, std::int64_t from) {
        for (std::int64_t i = 0; i < Logger::kBatchSize; ++i) {
            pending.push_back([](Logger& to, QString file, std::int64_t stamp) -> QCoro::Task<> {
                co_await to.write(file, QStringLiteral("[timestamp]\r\n%1\r\n").arg(stamp));
            }(logger, path, from + i));
        }
    };
    batch(first, 0);  // under way, held
    ASSERT_TRUE(spinUntil([&] { return disk.held() == 1; }, 60000));
    batch(second, 100);  // left out
    batch(first, 200);   // left out
    batch(second, 300);  // left out
    EXPECT_EQ(logger.recordsLeftOutByFile(),
              (QList<QPair<QString, qint64>>{{second, 200}, {first, 100}}));
    EXPECT_EQ(logger.recordsLeftOut(), 300);
    releaseHeld();
    auto stopping = stopRecording();
    const auto saved = answerDialog(0, 60000);
    QCoro::waitFor(stopping);
    settle();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lines.size(), 2) << saved->lines.join('|').toStdString();
    logger.setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit);
}
