// The application shell against the loopback sensor: the switch of view mode drives
// the real sensor service, and the emulator's log shows the commands in order.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "MeasurementCommands.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/ContentViewKey.h"
#include "Page/Main/ContentView/OptionMode/OptionPage.h"
#include "Page/Main/RootPage.h"
#include "SensorEmulator.h"
#include "i18n/LocaleSettings.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"

using namespace app;
using namespace std::chrono_literals;

namespace {

// Checks that switching the view mode in a full window sends the scan and protection commands each
// mode calls for. SetUp connects the shell's own controller to the emulator, requires protection
// mode and empties the log, so each test starts from that state. A test then calls switchTo and
// compares the logged headers, and in most cases the shell's sensor state, with what the new mode
// needs.
class ShellSensorTest : public shelltest::SensorWindowFixture {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp leaves only that function; the wrapper ends this one
        // too, before the window opens.
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        scans = std::make_unique<emulator::MeasurementCommands>(sensor);

        openWindow();
        ASSERT_TRUE(shelltest::runUntil([this] { return !root().contentView().isSwitching(); }));

        qor::SensorController& controller = root().sensorState().sensorController();
        ASSERT_TRUE(QCoro::waitFor(controller.connect("127.0.0.1", qor::CommType::ethernet)));
        ASSERT_TRUE(QCoro::waitFor(controller.loadInformation()));
        ASSERT_EQ(root().sensorState().sensorStateNotifier().value(), qor::SensorState::protectionMode);
        // Connecting and loading send lines of their own; dropping them leaves the log to the view
        // switch under test.
        sensor.clearReceivedLines();
    }

    QStringList headers() const {
        QStringList texts;
        for (const auto& line : sensor.receivedLines()) texts << QString::fromStdString(line.header);
        return texts;
    }

    std::unique_ptr<emulator::MeasurementCommands> scans;
};

}  // namespace

TEST_F(ShellSensorTest, EnteringAnEditorRestartsTheScanInNoProtectionMode) {
    switchTo(ViewMode::areaEditor);
    const QStringList sent = headers();
    // The restart stops the measurement, then changes the protection mode.
    const qsizetype stop = sent.indexOf(QStringLiteral("ST"));
    // indexOf gives -1 for a header that was not sent, so the comparison below also fails when PD
    // is missing: with ST at 0, -1 is not greater.
    const qsizetype protection = sent.indexOf(QStringLiteral("PD"));
    ASSERT_GE(stop, 0) << sent.join(' ').toStdString();
    EXPECT_GT(protection, stop) << sent.join(' ').toStdString();
    EXPECT_EQ(root().sensorState().sensorStateNotifier().value(), qor::SensorState::noProtectionMode);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvane Ostrel - Area Edit Mode "));

    // Back to the monitor: protection mode again.
    sensor.clearReceivedLines();
    switchTo(ViewMode::monitor);
    EXPECT_TRUE(headers().contains(QStringLiteral("PE"))) << headers().join(' ').toStdString();
    EXPECT_EQ(root().sensorState().sensorStateNotifier().value(), qor::SensorState::protectionMode);
}

TEST_F(ShellSensorTest, WhilePausingOnlyTheProtectionModeChanges) {
    root().sharedState().rootPageNotifier().setIsPausing(true);
    switchTo(ViewMode::sensorParameter);
    const QStringList sent = headers();
    EXPECT_TRUE(sent.contains(QStringLiteral("PD"))) << sent.join(' ').toStdString();
    // Matches a whole header GT or GR, with or without a leading # and c, such as cGT. No hit
    // means no scan was requested during the pause.
    EXPECT_TRUE(sent.filter(QRegularExpression(QStringLiteral("^#?c?G[TR]$"))).isEmpty())
        << sent.join(' ').toStdString();
    EXPECT_EQ(root().sensorState().sensorStateNotifier().value(), qor::SensorState::noProtectionMode);
}

TEST_F(ShellSensorTest, OptionsKeepTheSensorsMode) {
    switchTo(ViewMode::options);
    const QStringList sent = headers();
    EXPECT_FALSE(sent.contains(QStringLiteral("PD")) || sent.contains(QStringLiteral("PE")))
        << sent.join(' ').toStdString();
    // The cast gives null for a page of another class as well as for no page.
    EXPECT_NE(qobject_cast<OptionPage*>(root().contentView().currentPage()), nullptr);
}
