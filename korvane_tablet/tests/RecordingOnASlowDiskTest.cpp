// A scan-log recording in the program's window, against the loopback sensor, onto a disk
// that holds its writes: what the screen says while scans are left out, a Stop that writes
// every scan while the window stays free, and a close of the window during the recording
// that ends within the bound, with progress and a true count.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoroTask>
#include <QLabel>
#include <QMainWindow>

#include <QFileInfo>

#include <chrono>
#include <regex>

#include "Dialog/Extension/LineProgressDialog.h"
#include "File/QlxLog/QlxParser.h"
#include "Messenger.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/StatusLabel/StatusLabel.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "support/HeldDiskWrites.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"
#include "support/TempFolderHost.h"

using namespace app;

namespace {

class RecordingOnASlowDiskTest : public shelltest::SensorWindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
        openWindow({.messenger = &messenger});
        LocalDatabaseProvider& preferences = root().preferences();
        QCoro::waitFor(preferences.qlxFolderPath().setValue(host.folder()));
        QCoro::waitFor(preferences.notShowLoggingSetting().setValue(true));
        QCoro::waitFor(preferences.splitMinutes().setValue(-1));
        connectByMenu();
    }

    Logger& logger() { return root().recordingState().logger(); }
    LoggerNotifier& recording() { return root().recordingState().notifier(); }

    // The record button of the tool bar, as the user presses it.
    void pressRecord() {
        auto* button = root().findChild<QAbstractButton*>(QStringLiteral("toolBar.measure.record"));
        ASSERT_NE(button, nullptr);
        button->click();
        ASSERT_TRUE(shelltest::runUntil([&] { return recording().state() == LoggingState::running; }));
    }
    // A close of the program's window as its frame's close button asks it.
    void requestClose() { QMetaObject::invokeMethod(&window, "close", Qt::QueuedConnection); }

    QString recordingLabel() {
        auto* label = root().findChild<StatusLabel*>(QStringLiteral("StatusLabelRec"));
        return label && !label->isHidden() ? label->text() : QString();
    }

    static inputs::LineProgressDialog* writingProgress() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<inputs::LineProgressDialog*>(widget);
            if (dialog && dialog->isVisible() && dialog->objectName() == QStringLiteral("LogWriting")) return dialog;
        }
        return nullptr;
    }

    // The records of a log file as the reader sees them.
    static std::size_t recordsIn(const QByteArray& bytes) {
        qor::QlxParser parser;
        for (const QByteArray& line : bytes.split('\n')) parser.add(line.toStdString());
        parser.finish();
        std::size_t count = 0;
        while (parser.removeFirstRecord()) ++count;
        return count;
    }

    // The count of a "N scans came faster ..." line.
    static long long countIn(const QString& line) {
        std::smatch match;
        const std::string text = line.toStdString();
        return std::regex_search(text, match, std::regex("^([0-9]+) scans")) ? std::stoll(match[1]) : -1;
    }

    engine::Messenger messenger;
    TempFolderHost host{messenger};
    HeldDiskWrites disk{messenger};
};

}  // namespace

// From the first batch left out the recording label says how many scans are missing from
// the log, while the recording goes on; stopping tells the same count.
TEST_F(RecordingOnASlowDiskTest, ScansLeftOutShowOnTheRecordingLabelWhileRecording) {
    logger().setLimits(1, std::chrono::hours(1));
    pressRecord();
    EXPECT_EQ(recordingLabel(), QStringLiteral("REC"));
    disk.hold();
    ASSERT_TRUE(shelltest::runUntil([&] { return recording().recordsLeftOut() > 0; }, 120000));
    EXPECT_EQ(recording().state(), LoggingState::running);
    ASSERT_TRUE(shelltest::runUntil([&] { return recordingLabel().contains(QStringLiteral("scans not in the log")); }));
    const QString label = recordingLabel();
    EXPECT_TRUE(label.startsWith(QStringLiteral("REC - ")) && label.endsWith(" scans not in the log: the disk is too slow"))
        << label.toStdString();
    shelltest::spinEvents();
    shelltest::grabIfAsked(&window, QStringLiteral("recording_scans_left_out"));

    disk.release();
    root().findChild<QAbstractButton*>(QStringLiteral("toolBar.measure.record"))->click();
    QDialog* saved = shelltest::waitForDialogNamed(QStringLiteral("LogSuccessfully"));
    ASSERT_NE(saved, nullptr);
    const QStringList lines = shelltest::messageLines(saved).split(QLatin1Char('|'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Log file saved."));
    EXPECT_EQ(countIn(lines[1]), logger().recordsLeftOut());
    EXPECT_EQ(recording().recordsLeftOut(), logger().recordsLeftOut());
    ASSERT_TRUE(shelltest::pressButton(saved, QStringLiteral("OK")));
    logger().setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit);
}

// The measurement stops and starts again during a recording, as the program's own
// reconnection and a switch of the view do: the empty scan that clears the view on the stop
// is no scan of the sensor and never reaches the log, which holds the sensor's scans only.
TEST_F(RecordingOnASlowDiskTest, AStopOfTheMeasurementPutsNoEmptyRecordInTheLog) {
    pressRecord();
    const QString log = recording().filePath();
    ASSERT_TRUE(shelltest::runUntil([&] { return logger().recordsTaken() >= 20; }));
    auto& service = root().sensorState().sensorService();
    ASSERT_TRUE(QCoro::waitFor(service.stopAcquisition()));
    EXPECT_TRUE(root().sensorState().measurementDataNotifier().range().empty()) << "the view was cleared";
    const qint64 beforeRestart = logger().recordsTaken();
    ASSERT_TRUE(QCoro::waitFor(service.startAcquisition()));
    ASSERT_TRUE(shelltest::runUntil([&] { return logger().recordsTaken() >= beforeRestart + 20; }));
    root().findChild<QAbstractButton*>(QStringLiteral("toolBar.measure.record"))->click();
    QDialog* saved = shelltest::waitForDialogNamed(QStringLiteral("LogSuccessfully"));
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(shelltest::pressButton(saved, QStringLiteral("OK")));

    qor::QlxParser parser;
    for (const QByteArray& line : host.contents(log).split('\n')) parser.add(line.toStdString());
    parser.finish();
    std::size_t records = 0;
    while (auto record = parser.removeFirstRecord()) {
        ++records;
        EXPECT_FALSE(record->measurementData.range.empty()) << "record " << records << " holds no scan";
        EXPECT_NE(record->measurementData.timestamp, 0) << "record " << records;
    }
    EXPECT_EQ(static_cast<qint64>(records), logger().recordsTaken());
}

// The window is closed while the disk holds the recording's writes: after the question the
// close waits for the disk with its progress on screen (a second close meanwhile changes
// nothing); once the bound has passed, what the disk has not written is taken back, the
// message counts the scans that are not in the file, and the window closes. The file holds
// whole records only.
TEST_F(RecordingOnASlowDiskTest, AClosingWindowWaitsForTheDiskAtMostTheBoundAndSaysWhatIsMissing) {
    // The bound is lifted until the test lets it pass.
    logger().setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit, std::chrono::hours(1));
    pressRecord();
    disk.hold();
    const QString log = recording().filePath();
    ASSERT_TRUE(shelltest::runUntil([&] { return disk.held() >= 2; }, 120000));

    requestClose();
    QDialog* question = shelltest::waitForDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(shelltest::messageLines(question), QStringLiteral("Do you want to stop saving logs and exit the application?"));
    ASSERT_TRUE(shelltest::pressButton(question, QStringLiteral("Yes")));
    ASSERT_TRUE(shelltest::runUntil([] { return writingProgress() != nullptr; })) << "no progress while the close waits";
    const auto* count = writingProgress()->findChild<QLabel*>(QStringLiteral("progressCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->text().startsWith(QStringLiteral("0 / "))) << count->text().toStdString();
    shelltest::grabIfAsked(writingProgress(), QStringLiteral("closing_waits_for_the_disk"));
    requestClose();
    shelltest::spinEvents(10);
    EXPECT_NE(writingProgress(), nullptr);
    EXPECT_TRUE(window.isVisible());

    // The disk writes one batch, then the bound passes.
    disk.releaseFirst();
    ASSERT_TRUE(shelltest::runUntil([&] { return !count->text().startsWith(QStringLiteral("0 / ")); }));
    logger().giveUpAt(std::chrono::steady_clock::now());
    QDialog* saved = shelltest::waitForDialogNamed(QStringLiteral("LogSuccessfully"));
    ASSERT_NE(saved, nullptr);
    const QStringList lines = shelltest::messageLines(saved).split(QLatin1Char('|'));
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Log file saved."));
    const long long missing = countIn(lines[1]);
    EXPECT_GE(missing, 100);
    EXPECT_EQ(missing, logger().recordsLeftOut());
    EXPECT_EQ(disk.held(), 0u) << "the writes not done were taken back";
    EXPECT_EQ(recordsIn(host.contents(log)), 100u) << "the batch written, whole";
    EXPECT_EQ(100 + missing, logger().recordsTaken()) << "every scan taken is in the file or counted";
    ASSERT_TRUE(shelltest::pressButton(saved, QStringLiteral("OK")));
    EXPECT_TRUE(shelltest::runUntil([&] { return !window.isVisible(); })) << "the window closes after the message";
    logger().setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit);
}

// Stop while the disk holds the recording's writes: the progress shows and the window stays
// free (no modal dialog); the leaving bound does not apply while the program runs. REC
// pressed meanwhile waits for the end with its progress on screen, then starts a file of its
// own. Once the disk catches up, every scan taken is in the first file and nothing is counted
// as missing; the second recording gets its own file and its own outcome.
TEST_F(RecordingOnASlowDiskTest, StopOnASlowDiskWritesEveryScanWhileTheWindowStaysFree) {
    logger().setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit, std::chrono::milliseconds(0));
    pressRecord();
    const QString first = recording().filePath();
    disk.hold();
    ASSERT_TRUE(shelltest::runUntil([&] { return disk.held() >= 2; }, 120000));
    auto* record = root().findChild<QAbstractButton*>(QStringLiteral("toolBar.measure.record"));
    record->click();  // Stop
    ASSERT_TRUE(shelltest::runUntil([] { return writingProgress() != nullptr; })) << "no progress while the end waits";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window stays free to work in";
    EXPECT_NE(writingProgress()->findChild<QAbstractButton*>(QStringLiteral("progressCancel")), nullptr);
    shelltest::grabIfAsked(writingProgress(), QStringLiteral("stop_writes_in_the_background"));
    ASSERT_TRUE(shelltest::runUntil([&] { return record->isEnabled(); }));
    record->click();  // REC again: waits for the end before
    shelltest::spinEvents(10);
    EXPECT_NE(writingProgress(), nullptr);
    EXPECT_EQ(recording().filePath(), first);

    const qint64 firstTaken = logger().recordsTaken();
    disk.release();
    QDialog* saved = shelltest::waitForDialogNamed(QStringLiteral("LogSuccessfully"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(shelltest::messageLines(saved), QStringLiteral("Log file saved."));
    EXPECT_EQ(logger().recordsLeftOut(), 0);
    ASSERT_TRUE(shelltest::pressButton(saved, QStringLiteral("OK")));
    ASSERT_TRUE(shelltest::runUntil([&] { return recording().state() == LoggingState::running; }));
    const QString second = recording().filePath();
    EXPECT_NE(second, first);
    const std::size_t kept = recordsIn(host.contents(first));
    EXPECT_GE(kept, 200u);
    EXPECT_EQ(static_cast<qint64>(kept), firstTaken) << "every scan the first recording took is in its file";

    record->click();  // Stop the second recording
    saved = shelltest::waitForDialogNamed(QStringLiteral("LogSuccessfully"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(shelltest::messageLines(saved), QStringLiteral("Log file saved."));
    ASSERT_TRUE(shelltest::pressButton(saved, QStringLiteral("OK")));
    EXPECT_EQ(recordsIn(host.contents(first)), kept) << "the first file is its own";
    logger().setLimits(Logger::kMaximumCharactersUnderWay, Logger::kSlowDiskLimit);
}
