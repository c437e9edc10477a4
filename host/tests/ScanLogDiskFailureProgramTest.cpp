// A scan-log recording on a slow disk (tools/slow_disk) that fills, or turns read-only, in the
// whole program, run as a process of its own on an X server under a window manager
// (KO_UNDER_WINDOW_MANAGER), driven through the window by clicks, against the loopback sensor:
// the disk's message tells a true count of the scans not in the file, once.
#include <gtest/gtest.h>

#include <ostream>

#include "Page/Keys/LogRecorderKey.h"
#include "support/program/RecordingRun.h"

using namespace hostprocess;

namespace {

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

[[maybe_unused]] void PrintTo(const DiskFailure& failure, std::ostream* out) { *out << failure.name; }

class ScanLogDiskFailureTest : public RecordingRun, public ::testing::WithParamInterface<DiskFailure> {};

}  // namespace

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

    long long missing = 0;
    ASSERT_NO_FATAL_FAILURE(expectOneFileOfTheFirstScans(&missing));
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
