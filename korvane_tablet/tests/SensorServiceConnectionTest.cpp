// The sensor service's connection operations and single requests against the
// loopback emulator: what the caller gets, which dialogs the user sees and
// what the emulator log shows was sent.
#include "support/ServiceFixture.h"

#include "Page/Main/ContentView/FeatureChannels/SensorInformationClient.h"
#include "VntLib/Connection/BleQtCentralClient.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <cerrno>

// Every TCP connection attempt the process starts towards one port, counted where it
// reaches the system: the test program's own connect and close stand in front of the
// C library's. A connect on a socket whose attempt is under way only asks how that
// attempt ended; a socket closed, or told how its attempt ended, may start a new one.
namespace connect_count {
// The port is in host byte order, as connect compares it after ntohs. A test sets it just before
// the operation it counts and back to 0 afterwards, so that other connections stay out of the
// count.
std::atomic<int> port{0};
std::atomic<int> attempts{0};
// One flag for each descriptor number, true while a non-blocking connect on it is still pending. A
// socket numbered 4096 or above has no flag, and its attempts are not counted.
std::array<std::atomic<bool>, 4096> underWay{};

// The system hands a closed descriptor's number out again. Were the flag left set, the first
// connect of the next socket with that number would be taken for a question about the old attempt
// and not be counted.
void forget(int fd) {
    if (fd >= 0 && static_cast<std::size_t>(fd) < underWay.size()) underWay[static_cast<std::size_t>(fd)] = false;
}
}  // namespace connect_count

// An attempt is counted when the flag was clear before the call. For a non-blocking socket the
// first call gives EINPROGRESS and counts 1, a repeat giving EALREADY finds the flag set and adds
// nothing, and the call that reports the outcome adds nothing either but clears the flag, so the
// next one counts again. A connection refused at once never sets the flag, so each such call
// counts.
extern "C" int connect(int fd, const sockaddr* address, socklen_t length) {
    using Connect = int (*)(int, const sockaddr*, socklen_t);
    // RTLD_NEXT finds the definition after this one in the search order. Calling connect by name
    // here would end in endless recursion.
    static const auto real = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "connect"));
    const int result = real(fd, address, length);
    // Callers decide by errno whether the attempt is still pending, so it is saved right after the
    // real call and put back before returning, whatever the counting does in between.
    const int error = errno;
    if (address && address->sa_family == AF_INET && fd >= 0 &&
        static_cast<std::size_t>(fd) < connect_count::underWay.size() &&
        ntohs(reinterpret_cast<const sockaddr_in*>(address)->sin_port) == connect_count::port.load()) {
        const bool going = result != 0 && (error == EINPROGRESS || error == EALREADY);
        // The exchange stores the new state and yields the old one in a single step, so two
        // threads cannot both see the flag clear for the same attempt.
        if (!connect_count::underWay[static_cast<std::size_t>(fd)].exchange(going)) ++connect_count::attempts;
    }
    errno = error;
    return result;
}

extern "C" int close(int fd) {
    using Close = int (*)(int);
    static const auto real = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "close"));
    // The flag is cleared before the real close. Afterwards another thread could already own the
    // same number, and clearing it then would wipe the flag of that thread's new attempt.
    connect_count::forget(fd);
    return real(fd);
}

using namespace app;
using namespace app::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using qor::ComStatus;

namespace {

// These tests open the link themselves, so the fixture must not do it first. The flag is set in
// the constructor because googletest runs that before SetUp.
struct ServiceConnection : ServiceFixture {
    ServiceConnection() { connectAtStart = false; }
};

TEST_F(ServiceConnection, ConnectOpensTheLinkWithoutAnyError) {
    EXPECT_TRUE(QCoro::waitFor(service->connect()));
    EXPECT_TRUE(service->isConnecting());
    EXPECT_THAT(answerer->alerts, IsEmpty());
    EXPECT_THAT(answerer->progressTitles(), ElementsAre("Connecting..."));
    EXPECT_EQ(sensor.acceptedCount(), 1);
}

// The emulator stops listening, so each attempt is refused. The ten attempts must end in one
// alert, not one per attempt, and the connecting notifier must stay quiet because the state never
// became true.
TEST_F(ServiceConnection, RefusedConnectionFailsAfterTenAttemptsWithItsText) {
    sensor.pauseListening();
    std::vector<bool> flags;
    auto listening = service->connectingNotifier().listen([&] { flags.push_back(service->isConnecting()); });
    // The counter is cleared before the port is set, so that counting starts from zero with this
    // connect.
    connect_count::attempts = 0;
    connect_count::port = sensor.port();
    EXPECT_FALSE(QCoro::waitFor(service->connect()));
    connect_count::port = 0;
    EXPECT_EQ(connect_count::attempts.load(), 10);
    ASSERT_EQ(answerer->alerts.size(), 1u);
    EXPECT_THAT(answerer->alertTexts(), ElementsAre("Connection failed."));
    EXPECT_FALSE(service->isConnecting());
    EXPECT_THAT(flags, IsEmpty());
}

// The cancel answers the caller with false while the attempt underneath may still be running. The
// test therefore waits for the controller to settle before it looks at the link.
TEST_F(ServiceConnection, CancelDuringTheFirstAttemptLeavesNoLinkAndNoError) {
    std::vector<bool> flags;
    auto listening = service->connectingNotifier().listen([&] { flags.push_back(service->isConnecting()); });
    answerer->cancelNextProgress = true;
    EXPECT_FALSE(QCoro::waitFor(service->connect()));
    // The attempt that was running ends and its link is closed again.
    EXPECT_TRUE(waitUntil([&] { return !controller->connectingNotifier().isBlocked(); }));
    // The emulator notices the closed socket in its own time, so the count is polled and not read
    // once.
    EXPECT_TRUE(waitUntil([&] { return sensor.openClientCount() == 0; }));
    EXPECT_FALSE(service->isConnecting());
    EXPECT_THAT(flags, IsEmpty());
    EXPECT_THAT(answerer->alerts, IsEmpty());
}

TEST_F(ServiceConnection, BluetoothWithoutAnAdapterFailsAtOnce) {
    if (qor::BleQtCentralClient::hasAdapter()) GTEST_SKIP() << "this machine has a Bluetooth adapter";
    linkType = qor::CommType::bluetooth;
    // A device id is stored first, so that a missing id is not what makes the connect fail.
    ASSERT_TRUE(QCoro::waitFor(preferences->bleDeviceId().setValue(QStringLiteral("C0:FF:EE:00:00:01"))));
    EXPECT_FALSE(QCoro::waitFor(service->connect()));
    EXPECT_THAT(answerer->alertTexts(), ElementsAre("Connection failed."));
    EXPECT_FALSE(service->isConnecting());
    EXPECT_FALSE(QCoro::waitFor(service->isBluetoothOn()));
    EXPECT_THAT(QCoro::waitFor(service->scanBle()), IsEmpty());
    // The connect's alert is still in the list. The last entry is the newer one, raised by the
    // Bluetooth queries above.
    EXPECT_EQ(answerer->alerts.back().lines,
              QStringList({"The Bluetooth setting of the device is disabled.",
                           "If you want to connect via Bluetooth, please enable it."}));
}

TEST_F(ServiceConnection, ScreenGoneBeforeConnectAttemptsNothing) {
    screen.reset();
    EXPECT_FALSE(QCoro::waitFor(service->connect()));
    // That nothing happens cannot be waited for, so a late connection attempt gets a moment to
    // show up before the count is read.
    settle(30);
    EXPECT_EQ(sensor.acceptedCount(), 0);
}

TEST_F(ServiceConnection, ReconnectClosesAndOpensTheLinkWithoutDialogs) {
    ASSERT_TRUE(QCoro::waitFor(service->connect()));
    EXPECT_TRUE(QCoro::waitFor(service->reconnect(50ms)));
    // The accepted count only grows, one for the connect and one for the reconnect, while the open
    // count below shows that the first link was really closed.
    EXPECT_EQ(sensor.acceptedCount(), 2);
    EXPECT_TRUE(waitUntil([&] { return sensor.openClientCount() == 1; }));
    EXPECT_TRUE(service->isConnecting());
    EXPECT_EQ(answerer->progresses.size(), 1u);  // only the connect's
}

// Unlike ServiceConnection this leaves the fixture's connectAtStart alone, and the tests below
// talk to the sensor without connecting first.
struct ServiceInformation : ServiceFixture {};

TEST_F(ServiceInformation, ReadyStateIsAwaitedWithPolls) {
    sensor.model().setInformation("current_state", "5", "starting");
    sensor.model().setInformation("motor_speed", "1", "6000");  // 10 ms polls
    // This load makes the controller hold the starting state and the short poll interval before
    // the wait begins. The lines it sent are cleared below, so only the wait's own reads count
    // towards the four.
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    ASSERT_EQ(service->state(), qor::SensorState::unknown);
    sensor.clearReceivedLines();
    // The sensor finishes starting once it has been asked four times, however slow the machine.
    QTimer finish;
    // The timer fires inside the event loop that waitFor runs. It looks at the number of reads
    // received, not at elapsed time.
    QObject::connect(&finish, &QTimer::timeout, [this] {
        if (bodies("IN").size() >= 4) sensor.model().setInformation("current_state", "5", "protection mode");
    });
    finish.start(2);
    EXPECT_TRUE(QCoro::waitFor(service->keepLoadingInformation()));
    EXPECT_EQ(service->state(), qor::SensorState::protectionMode);
    EXPECT_GT(bodies("IN").size(), 3u);
    // The first read has a dialog of its own, and the waiting dialog opens only after that read
    // succeeded with the sensor not yet ready.
    ASSERT_EQ(answerer->progresses.size(), 2u);
    EXPECT_EQ(answerer->progresses[0].key, "ReceptionDialogIN");
    EXPECT_EQ(answerer->progresses[1].key, "ReceptionDialogReady");
    EXPECT_EQ(answerer->progresses[1].title, "Waiting for the sensor to finish starting up...");
    EXPECT_THAT(answerer->alerts, IsEmpty());
}

TEST_F(ServiceInformation, FailedFirstReadIsToldWithoutTheWaitingDialog) {
    emulator::Fault silent;
    silent.silent = true;
    sensor.setFault("IN", silent);
    EXPECT_FALSE(QCoro::waitFor(service->keepLoadingInformation()));
    EXPECT_THAT(answerer->alertTexts(), ElementsAre("Failed to read the sensor information. "));
    EXPECT_EQ(answerer->progresses.size(), 1u);
    // An unanswered read is sent three times before it is given up, all under the one dialog.
    EXPECT_EQ(bodies("IN").size(), 3u);
}

TEST_F(ServiceInformation, RebootInProtectionModeLeavesItFirstAndAFailureIsTold) {
    ASSERT_EQ(service->state(), qor::SensorState::protectionMode);
    EXPECT_TRUE(QCoro::waitFor(service->requestReboot()));
    // The headers are compared as a whole list, so PD must come before RB and nothing else may be
    // sent.
    EXPECT_THAT(headers(), ElementsAre("PD", "RB"));
    EXPECT_TRUE(waitUntil([&] { return !service->isConnecting(); }));
    EXPECT_THAT(answerer->alerts, IsEmpty());

    // A sensor that does not take the reboot.
    ASSERT_TRUE(QCoro::waitFor(controller->connect("127.0.0.1", qor::CommType::ethernet)));
    emulator::Fault refused;
    refused.status = "12";
    sensor.setFault("RB", refused);
    EXPECT_FALSE(QCoro::waitFor(service->requestReboot()));
    // The first reboot raised no alert, so this single one belongs to the refused reboot.
    ASSERT_EQ(answerer->alerts.size(), 1u);
    EXPECT_EQ(answerer->alerts[0].lines, QStringList({"Failed to reboot."}));
    EXPECT_EQ(answerer->alerts[0].key, "ActionBarRebootError");
}

TEST_F(ServiceInformation, GettersAreTheControllersHolders) {
    // The addresses are compared because the service must hand out the controller's own notifiers,
    // not copies that would miss its changes.
    EXPECT_EQ(&service->areaNotifier(), &controller->areaNotifier());
    EXPECT_EQ(&service->informationNotifier(), &controller->informationNotifier());
    int told = 0;
    auto listening = service->informationNotifier().listen([&] { ++told; });
    sensor.model().setInformation("product_name", "5", "EMU-NEXT");
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    EXPECT_GE(told, 1);
    EXPECT_EQ(service->currentInformation()->productName(), "EMU-NEXT");
    // A client of the sensor-information channel reads the information current at each call.
    SensorInformationClient client;
    service->connectClient(client);
    // The client is connected once. The second load below must reach it without another
    // connectClient call.
    EXPECT_EQ(client.vntInfo()->productName(), "EMU-NEXT");
    sensor.model().setInformation("product_name", "5", "EMU-LATER");
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    EXPECT_EQ(client.vntInfo()->productName(), "EMU-LATER");
}

// Single requests: the reply's code decides the status.
TEST_F(ServiceInformation, SingleRequestStatusFollowsTheReply) {
    struct Case {
        const char* name;
        std::function<void(emulator::Fault&)> fault;
        ComStatus expected;
        // The number of CW lines the emulator must have received: 1 when a usable reply came,
        // whatever its code, and 3 when none did. A reply with a corrupt checksum counts as none,
        // so it is repeated like silence.
        std::size_t sent;
    };
    const std::vector<Case> cases = {
        {"accepted", [](emulator::Fault&) {}, ComStatus::success, 1},
        {"invalid", [](emulator::Fault& f) { f.status = "12"; }, ComStatus::invalidParameter, 1},
        {"unknown code", [](emulator::Fault& f) { f.status = "98"; }, ComStatus::failure, 1},
        {"silent", [](emulator::Fault& f) { f.silent = true; }, ComStatus::timeout, 3},
        {"corrupt checksum", [](emulator::Fault& f) { f.corruptChecksum = true; }, ComStatus::timeout, 3},
    };
    for (const auto& c : cases) {
        emulator::Fault fault;
        c.fault(fault);
        sensor.setFault("CW", fault);
        sensor.clearReceivedLines();
        EXPECT_EQ(QCoro::waitFor(service->writeParameter({"meas_mode", "1"})), c.expected) << c.name;
        EXPECT_EQ(bodies("CW").size(), c.sent) << c.name;
        sensor.clearFaults();
    }
    // A status with no data is still a success.
    EXPECT_EQ(QCoro::waitFor(service->generateReferenceArea()), ComStatus::success);
    EXPECT_THAT(answerer->alerts, IsEmpty());
}

TEST_F(ServiceInformation, RemoteCloseMidRequestIsATimeout) {
    emulator::Fault closing;
    closing.silent = true;
    sensor.setFault("ZW", closing);
    // The task runs up to its first suspension when it is called, so the request goes out before
    // anything awaits it. That lets the test close the link while the reply is outstanding.
    auto pending = service->writeReferenceParameter({"ref_margin", "5"});
    ASSERT_TRUE(waitUntil([&] { return bodies("ZW").size() == 1; }));
    sensor.closeClients();
    EXPECT_EQ(QCoro::waitFor(std::move(pending)), ComStatus::timeout);
    EXPECT_FALSE(service->isConnecting());
}

}  // namespace

namespace {

// The bound is cut to 200 ms, so that an operation of about a second outlasts it without making
// the test slow.
struct ServiceDialogBound : ServiceFixture {
    void configureController(qor::SensorController::Options&) override { timing.dialogOperationBound = 200ms; }
};

// An operation under a progress dialog that does not end within the bound
// closes its dialog as a failure; the operation itself runs on.
TEST_F(ServiceDialogBound, ProgressThatNeverEndsIsClosedAsAFailure) {
    // The reboot is given 1000 ms against a dialog bound of 200 ms, so the caller gets false and
    // the alert while the reboot is still going on.
    EXPECT_FALSE(QCoro::waitFor(service->requestReboot(true, 1000ms)));
    ASSERT_EQ(answerer->progresses.size(), 1u);
    EXPECT_EQ(answerer->progresses[0].key, "ReceptionDialogRB");
    EXPECT_THAT(answerer->alertTexts(), ElementsAre("Failed to reboot."));
    // The reboot's own reconnection still happens afterwards.
    EXPECT_TRUE(waitUntil([&] { return sensor.acceptedCount() == 2; }));
}

}  // namespace
