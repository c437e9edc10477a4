// The window closes while the loopback sensor still owes a reply: during a read of every
// setting, a parameter write, an information read, a simulation request, a reference read and
// the connection's start-up reads. The page and its sensor controller go at once; the late
// reply, the poll timers and the requests that were waiting must not touch them afterwards.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DefaultSensor.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "Page/Main/RootPage.h"
#include "SensorEmulator.h"
#include "i18n/LocaleSettings.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"

using namespace app;
using namespace std::chrono_literals;

namespace {

class WindowCloseDuringRequestTest : public shelltest::SensorWindowFixture {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
        sensor.model().setInformation("supports_reference_area", "0", "1");
        makeWindow();
    }

    void TearDown() override {
        sensor.clearFaults();
        SensorWindowFixture::TearDown();
    }

    void makeWindow() { openWindow(); }

    using SensorWindowFixture::root;
    MenuBarWidget* menuBar() { return root().findChild<MenuBarWidget*>(QStringLiteral("menuBar")); }

    bool choose(MenuBarWidget::Menu menu, const QString& item) { return shelltest::chooseMenuItem(root(), menu, item); }

    // Fills in the connection dialog and presses its connect button.
    void startConnecting() {
        ASSERT_TRUE(shelltest::startConnectingByMenu(root(), QStringLiteral("127.0.0.1")));
    }

    // Holds back every reply to these headers for a while.
    void holdReplies(const std::vector<std::string>& headers) {
        emulator::Fault late;
        late.delay = 400ms;
        for (const auto& header : headers) sensor.setFault(header, late);
    }

    bool received(const std::vector<std::string>& headers) const {
        for (const auto& header : headers) {
            if (!sensor.linesWithHeader(header).empty()) return true;
        }
        return false;
    }

    // Closes the window's page the way the program does, with no disconnect first, then
    // lets the late replies, the poll timers and the waiting requests run out.
    void closeAndRunOn() {
        delete window.takeCentralWidget();
        frame = nullptr;
        shelltest::runUntil([] { return false; }, 2500);
    }
};

struct PendingRequest {
    const char* name;
    std::vector<std::string> headers;  // the replies held back
    std::function<void(WindowCloseDuringRequestTest&, std::vector<QCoro::Task<>>&)> start;
};

}  // namespace

TEST_F(WindowCloseDuringRequestTest, ClosingWhileAReplyIsPendingLeavesNothingBehind) {
    const auto service = [](WindowCloseDuringRequestTest& t) -> SensorServiceProvider& {
        return t.root().sensorState().sensorService();
    };
    const std::vector<PendingRequest> cases = {
        {"read all",
         {"AR", "cAR", "CL", "CR", "ZL", "ZR", "YR", "cHL", "cHR"},
         [](WindowCloseDuringRequestTest& t, std::vector<QCoro::Task<>>&) {
             t.root().sharedState().rootPageNotifier().setViewMode(ViewMode::sensorParameter);
             ASSERT_TRUE(shelltest::runUntil([&] { return !t.root().contentView().isSwitching(); }));
             ASSERT_TRUE(t.choose(MenuBarWidget::Menu::communication, QStringLiteral("menuBar.connection.readAll")));
         }},
        {"region parameter read",
         {"cHR"},
         [](WindowCloseDuringRequestTest& t, std::vector<QCoro::Task<>>&) {
             t.root().sharedState().rootPageNotifier().setViewMode(ViewMode::regionParameter);
             ASSERT_TRUE(shelltest::runUntil([&] { return !t.root().contentView().isSwitching(); }));
             ASSERT_TRUE(t.choose(MenuBarWidget::Menu::communication, QStringLiteral("menuBar.connection.readAll")));
         }},
        {"parameter write",
         {"CW"},
         [service](WindowCloseDuringRequestTest& t, std::vector<QCoro::Task<>>& running) {
             running.push_back([](SensorServiceProvider& s) -> QCoro::Task<> {
                 qor::ParameterDetail detail{"on_delay", "5"};
                 co_await s.writeParameter(detail);
             }(service(t)));
         }},
        {"information read",
         {"IN", "sIN"},
         [service](WindowCloseDuringRequestTest& t, std::vector<QCoro::Task<>>& running) {
             running.push_back([](SensorServiceProvider& s) -> QCoro::Task<> { co_await s.loadInformation(); }(
                 service(t)));
         }},
        {"simulation",
         {"SM"},
         [service](WindowCloseDuringRequestTest& t, std::vector<QCoro::Task<>>& running) {
             running.push_back([](SensorServiceProvider& s) -> QCoro::Task<> {
                 co_await s.requestSimulation(false, 3, std::nullopt, false);
             }(service(t)));
         }},
        {"reference read",
         {"YR"},
         [service](WindowCloseDuringRequestTest& t, std::vector<QCoro::Task<>>& running) {
             running.push_back([](SensorServiceProvider& s) -> QCoro::Task<> { co_await s.readReferenceArea(0); }(
                 service(t)));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!frame) makeWindow();
        connectByMenu();
        sensor.clearReceivedLines();
        holdReplies(c.headers);
        std::vector<QCoro::Task<>> running;
        c.start(*this, running);
        ASSERT_TRUE(shelltest::runUntil([&] { return received(c.headers); }, 10000));
        closeAndRunOn();
        sensor.clearFaults();
    }
}

// The start-up reads that follow a new connection are still waiting when the window closes: at
// the information read, the area read, the reference read and the parameter reads.
TEST_F(WindowCloseDuringRequestTest, ClosingWhileTheConnectionStartsLeavesNothingBehind) {
    const std::vector<std::vector<std::string>> steps = {
        {"IN", "sIN"}, {"AR", "cAR"}, {"ZL", "ZR", "YR"}, {"CL", "CR"}};
    for (const auto& headers : steps) {
        SCOPED_TRACE(headers.front());
        if (!frame) makeWindow();
        sensor.clearReceivedLines();
        holdReplies(headers);
        startConnecting();
        ASSERT_TRUE(shelltest::runUntil([&] { return received(headers); }, 20000));
        closeAndRunOn();
        sensor.clearFaults();
    }
}
