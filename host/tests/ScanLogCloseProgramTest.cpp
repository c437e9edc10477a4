// The end of a scan-log recording in the whole program, run as a process of its own on an
// X server under a window manager (KO_UNDER_WINDOW_MANAGER), driven through the window by
// keys and clicks, against the loopback sensor, on a disk that is slow (tools/slow_disk): the
// program closed during a recording ends within its bound with whole records and a true count.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "Page/Keys/LogRecorderKey.h"
#include "WindowSystemInput.h"
#include "support/program/RecordingRun.h"

using namespace hostprocess;

namespace {

class ScanLogCloseProgramTest : public RecordingRun {};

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

    long long missing = 0;
    ASSERT_NO_FATAL_FAILURE(expectOneFileOfTheFirstScans(&missing));
    EXPECT_EQ(toldTotal(closing), missing) << "the count told is the scans sent less the records in the file";
    EXPECT_EQ(lines, QStringLiteral("lines %1 Log file saved.|%2 scans came faster than the disk could write them and are "
                                    "not in the log file.")
                         .arg(saved)
                         .arg(missing));
}
