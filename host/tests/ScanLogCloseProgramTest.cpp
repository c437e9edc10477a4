// The end of a scan-log recording in the whole program, run as a process of its own on an
// X server under a window manager (KO_UNDER_WINDOW_MANAGER), driven through the window by
// keys and clicks, against the loopback sensor, on a disk that is slow (tools/slow_disk): the
// program closed during a recording ends within its bound with whole records and a true
// count; a disk that fills or turns read-only during a recording gets a true count.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <numeric>
#include <ostream>

#include "Page/Keys/LogRecorderKey.h"
#include "WindowSystemInput.h"
#include "support/program/RecordingRun.h"

using namespace hostprocess;

namespace {

class ScanLogCloseProgramTest : public RecordingRun {
protected:
    long long toldTotal(int from) const {
        long long total = 0;
        for (const auto& [file, count] : toldNotIn(from)) total += count;
        return total;
    }
};

}  // namespace

// The window closed (Alt+F4, answered Yes) while the disk is far behind: the program waits
// for the disk with its progress, at most its bound (30 s), then takes back what is not
// written and says how many scans are not in the file; after the message it ends with exit
// code 0. The file holds whole records, the first ones sent, in order, and the count told is
// the scans sent less the records in the file.
TEST_F(ScanLogCloseProgramTest, ClosedDuringARecordingEndsWithinItsBoundAndCountsWhatIsMissing) {
    QProcessEnvironment disk;
    disk.insert(QStringLiteral("KO_SLOW_DISK_BYTES_PER_SECOND"), QStringLiteral("40000"));
    ASSERT_NO_FATAL_FAILURE(startProgram(disk, -1));
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(pressRecord());
    ASSERT_TRUE(waitForScans(250));
    ASSERT_NO_FATAL_FAILURE(holdScans());

    const int closing = program.lineCount();
    ASSERT_TRUE(ko_test::pressKeys({QStringLiteral("alt+F4")}));
    const QString question = QStringLiteral("<inputs::MessageAlertDialog>");
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: shown ") + question, closing));
    EXPECT_EQ(program.ask(QStringLiteral("lines ") + question, QStringLiteral("lines ")),
              QStringLiteral("lines ") + question + QStringLiteral(" Do you want to stop saving logs and exit the application?"));
    QElapsedTimer sinceYes;
    ASSERT_TRUE(program.clickButton(question, QStringLiteral("Yes")));
    sinceYes.start();
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: hidden StatusLabelRec"), closing));
    resumeScans();
    const QString saved = app::LogRecorderKey().successfullyStop().value();
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: shown ") + app::LogRecorderKey().writing().value(), closing))
        << "no progress while the close waits for the disk";
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: shown ") + saved, closing));
    const qint64 toMessage = sinceYes.elapsed();
    EXPECT_TRUE(said(QStringLiteral("Logger: the disk had not written "), closing)) << "the bound did not end the wait";
    const QString lines = program.ask(QStringLiteral("lines ") + saved, QStringLiteral("lines "));
    ASSERT_TRUE(program.clickButton(saved, QStringLiteral("OK")));
    ASSERT_TRUE(program.waitForExit()) << "the program did not end";
    std::printf("closed during a recording: the message came %lld ms after Yes, the process ended %lld ms after Yes\n",
                static_cast<long long>(toMessage), static_cast<long long>(sinceYes.elapsed()));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(said(QStringLiteral("File service: closing before the disk finished"), closing));

    const QStringList files = logFiles();
    ASSERT_EQ(files.size(), 1);
    const LogRecords records = readLog(files.first());
    EXPECT_FALSE(records.endsInsideRecord);
    EXPECT_EQ(records.refusedLines, 0);
    ASSERT_FALSE(records.timestamps.empty());
    const std::vector<std::int64_t> sentStamps = sentFrom(records.timestamps.front());
    ASSERT_LT(records.timestamps.size(), sentStamps.size()) << "the disk was not behind";
    EXPECT_TRUE(std::equal(records.timestamps.begin(), records.timestamps.end(), sentStamps.begin()))
        << "the file holds the first scans sent, in order";
    const long long missing = static_cast<long long>(sentStamps.size() - records.timestamps.size());
    EXPECT_EQ(toldTotal(closing), missing) << "the count told is the scans sent less the records in the file";
    EXPECT_EQ(lines, QStringLiteral("lines %1 Log file saved.|%2 scans came faster than the disk could write them and are "
                                    "not in the log file.")
                         .arg(saved)
                         .arg(missing));
}

// A disk that fills, or turns read-only, while it is behind with a recording: the recording
// stops by itself with the disk's message, which says how many scans are not in the file;
// that count is the scans sent less the records in the file, which are whole and the first
// ones sent.
struct DiskFailure {
    const char* name;
    const char* setting;  // the slow disk's trigger for the failure
    bool full;
    const char* disk;  // what the slow disk says when it fails
};

void PrintTo(const DiskFailure& failure, std::ostream* out) { *out << failure.name; }

class ScanLogDiskFailureTest : public ScanLogCloseProgramTest, public ::testing::WithParamInterface<DiskFailure> {};

TEST_P(ScanLogDiskFailureTest, TheMessageCountsTheScansNotInTheFile) {
    const DiskFailure failure = GetParam();
    QProcessEnvironment disk;
    // About half as fast as the sensor: the first batch is written, the later ones wait.
    disk.insert(QStringLiteral("KO_SLOW_DISK_BYTES_PER_SECOND"), QStringLiteral("80000"));
    disk.insert(QString::fromLatin1(failure.setting), trigger(QStringLiteral("failure")));
    ASSERT_NO_FATAL_FAILURE(startProgram(disk, -1));
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(pressRecord());
    ASSERT_TRUE(waitForScans(150));
    ASSERT_TRUE(waitForRecords(100)) << "the first batch did not reach the file";
    // Every scan sent is taken before the disk fails, with batches still on their way to it.
    ASSERT_NO_FATAL_FAILURE(holdScans());
    const int failed = program.lineCount();
    ASSERT_TRUE(makeFile(trigger(QStringLiteral("failure"))));
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: hidden StatusLabelRec"), failed)) << "the recording did not stop";
    resumeScans();
    const app::LogRecorderKey keys;
    const QString message = failure.full ? keys.lackOfSpace().value() : keys.failedToWrite().value();
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: shown ") + message, failed));
    const QString lines = program.ask(QStringLiteral("lines ") + message, QStringLiteral("lines "));
    EXPECT_TRUE(said(QString::fromLatin1(failure.disk), failed)) << "the disk did not fail as set";

    const QStringList files = logFiles();
    ASSERT_EQ(files.size(), 1);
    const LogRecords records = readLog(files.first());
    EXPECT_FALSE(records.endsInsideRecord);
    EXPECT_EQ(records.refusedLines, 0);
    ASSERT_FALSE(records.timestamps.empty());
    const std::vector<std::int64_t> sentStamps = sentFrom(records.timestamps.front());
    ASSERT_LT(records.timestamps.size(), sentStamps.size()) << "the disk was not behind";
    EXPECT_TRUE(std::equal(records.timestamps.begin(), records.timestamps.end(), sentStamps.begin()))
        << "the file holds the first scans sent, in order";
    const long long missing = static_cast<long long>(sentStamps.size() - records.timestamps.size());
    EXPECT_EQ(toldTotal(failed), missing) << "the count told is the scans sent less the records in the file";
    const QString first = failure.full ? QStringLiteral("This device doesn't have enough free space to store log files.")
                                        : QStringLiteral("Failed to write the measurement log.");
    EXPECT_EQ(lines, QStringLiteral("lines %1 %2|%3 scans could not be written and are not in the log file.")
                         .arg(message, first)
                         .arg(missing));
    const int answered = program.lineCount();
    ASSERT_TRUE(program.clickButton(message, QStringLiteral("Close")));
    if (failure.full) {
        // The space message told the count; the closing notification follows it.
        const QString saved = keys.successfullyStop().value();
        ASSERT_TRUE(program.waitFor(QStringLiteral("probe: shown ") + saved, answered));
        EXPECT_EQ(program.ask(QStringLiteral("lines ") + saved, QStringLiteral("lines ")),
                  QStringLiteral("lines ") + saved + QStringLiteral(" Log file saved."));
    }
    EXPECT_EQ(toldTotal(answered), 0) << "the count is told once";
}

INSTANTIATE_TEST_SUITE_P(Disks, ScanLogDiskFailureTest,
                         ::testing::Values(DiskFailure{"full", "KO_SLOW_DISK_FULL_WHEN", true, "slow-disk: the disk is full"},
                                           DiskFailure{"readOnly", "KO_SLOW_DISK_READ_ONLY_WHEN", false,
                                                       "slow-disk: the folder is read-only"}),
                         [](const ::testing::TestParamInfo<DiskFailure>& info) { return std::string(info.param.name); });
