// The end of a scan-log recording in the whole program, run as a process of its own on an
// X server under a window manager (KO_UNDER_WINDOW_MANAGER), driven through the window by
// clicks, against the loopback sensor, onto a disk slower than the sensor
// (tools/slow_disk): a Stop while the program goes on running writes every scan it took;
// a recording split into two files writes and counts both.
#include <gtest/gtest.h>

#include "Page/Keys/LogRecorderKey.h"
#include "WindowSystemInput.h"
#include "support/program/RecordingRun.h"

using namespace hostprocess;

namespace {

class ScanLogEndProgramTest : public RecordingRun {};

}  // namespace

// Stop on a slow disk while the program keeps running: the progress of the end shows, the
// disk writes on for as long as it takes, and every scan the recording took ends in the
// file; nothing is taken back and no scan is told missing.
TEST_F(ScanLogEndProgramTest, StopOnASlowDiskWritesEveryScanTaken) {
    QProcessEnvironment disk;
    // Slow enough that the end takes well over the 30 s a close waits for the disk: a Stop
    // bounded as a close is would take scans back and tell them missing.
    disk.insert(QStringLiteral("KO_SLOW_DISK_BYTES_PER_SECOND"), QStringLiteral("40000"));
    ASSERT_NO_FATAL_FAILURE(startProgram(disk, -1));
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(pressRecord());
    ASSERT_TRUE(waitForScans(250));
    ASSERT_NO_FATAL_FAILURE(holdScans());
    const int stopped = program.lineCount();
    ASSERT_TRUE(program.click(QStringLiteral("toolBar.measure.record")));
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: hidden StatusLabelRec"), stopped));
    resumeScans();
    const QString saved = app::LogRecorderKey().successfullyStop().value();
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: shown ") + app::LogRecorderKey().writing().value(), stopped))
        << "the end did not wait for the disk";
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: shown ") + saved, stopped));
    EXPECT_TRUE(toldNotIn(stopped).empty());
    EXPECT_FALSE(said(QStringLiteral("Logger: the disk had not written"), stopped));
    EXPECT_EQ(program.ask(QStringLiteral("lines ") + saved, QStringLiteral("lines ")),
              QStringLiteral("lines ") + saved + QStringLiteral(" Log file saved."));

    LogRecords records;
    ASSERT_NO_FATAL_FAILURE(readOneWholeFile(&records));
    EXPECT_GE(records.timestamps.size(), 200u);
    EXPECT_EQ(records.timestamps, sentFrom(records.timestamps.front()))
        << "every scan sent while recording is in the file, in order";
    ASSERT_TRUE(program.clickButton(saved, QStringLiteral("OK")));
}

// A recording split into a second file (the split interval as short as the settings allow,
// 10 minutes, reached by the wall clock jumping ahead, as a clock set by hand does) on a slow
// disk, then Stop: both files are written whole, the second one after its own header, every
// scan sent is in one of them in order, no file is told missing scans; and the program, closed
// afterwards, ends without waiting for any write.
TEST_F(ScanLogEndProgramTest, ASplitRecordingWritesEveryFileWhole) {
    QProcessEnvironment disk;
    disk.insert(QStringLiteral("KO_SLOW_DISK_BYTES_PER_SECOND"), QStringLiteral("150000"));
    disk.insert(QStringLiteral("KO_SLOW_DISK_CLOCK_JUMP_SECONDS"), QStringLiteral("610"));
    disk.insert(QStringLiteral("KO_SLOW_DISK_CLOCK_JUMP_WHEN"), trigger(QStringLiteral("jump")));
    ASSERT_NO_FATAL_FAILURE(startProgram(disk, 10));
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(pressRecord());
    ASSERT_TRUE(waitForScans(150));
    ASSERT_TRUE(makeFile(trigger(QStringLiteral("jump"))));
    ASSERT_TRUE(waitForScans(150));
    ASSERT_NO_FATAL_FAILURE(holdScans());
    const int stopped = program.lineCount();
    ASSERT_TRUE(program.click(QStringLiteral("toolBar.measure.record")));
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: hidden StatusLabelRec"), stopped));
    resumeScans();
    const QString saved = app::LogRecorderKey().successfullyStop().value();
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: shown ") + saved, stopped));
    EXPECT_TRUE(toldNotIn(stopped).empty());
    EXPECT_EQ(program.ask(QStringLiteral("lines ") + saved, QStringLiteral("lines ")),
              QStringLiteral("lines ") + saved + QStringLiteral(" Log file saved."));

    const QStringList files = logFiles();
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    std::vector<std::int64_t> kept;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const LogRecords records = readLog(file);
        EXPECT_FALSE(records.endsInsideRecord);
        EXPECT_EQ(records.refusedLines, 0);
        EXPECT_GE(records.timestamps.size(), 50u);
        kept.insert(kept.end(), records.timestamps.begin(), records.timestamps.end());
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept, sentFrom(kept.front())) << "every scan sent while recording is in a file, in order";

    ASSERT_TRUE(program.clickButton(saved, QStringLiteral("OK")));
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: hidden ") + saved, stopped));
    const int closing = program.lineCount();
    ASSERT_TRUE(ko_test::pressKeys({QStringLiteral("alt+F4")}));
    ASSERT_TRUE(program.waitForExit()) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(said(QStringLiteral("File service: closing before the disk finished"), closing));
}
