// The Bluetooth LE link against a scripted central on a virtual clock: connect
// sequence, pairing wait, packet size and packets, notifications, link loss,
// the error texts and the device scan.
#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/BleFakeCentral.h"
#include "support/BleFakeClock.h"
#include "VntLib/Connection/BleConnector.h"

using namespace qor;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const std::string kDevice = "C0:FF:EE:00:00:01";
const std::string kOther = "C0:FF:EE:00:00:02";

// Gives each test a new central, clock and connector, and records what the listeners hear in
// vectors so that order and number can be checked. Members are destroyed in reverse order, so the
// subscriptions go before the connector, and the connector goes before the flag and clock it was
// given.
struct BleLink : ::testing::Test {
    void SetUp() override {
        auto owned = std::make_unique<BleFakeCentral>(clock);
        // The raw pointer has to be taken before the move empties owned. The connector then owns
        // the central, and the tests script it through this pointer.
        central = owned.get();
        connector = std::make_unique<BleConnector>(flag, std::move(owned), clock);
        connector->setDeviceId(kDevice);
        subs.push_back(connector->connectedListeners.listen([this] { events.push_back("connected"); }));
        subs.push_back(connector->disconnectedListeners.listen([this] { events.push_back("disconnected"); }));
        subs.push_back(connector->receivedListeners.listen([this](const std::string& t) { pieces.push_back(t); }));
        subs.push_back(connector->sentListeners.listen([this](const std::string& t) { sent.push_back(t); }));
        subs.push_back(connector->errorListeners.listen([this](const ConnectorError& e) { errors.push_back(e.message); }));
    }

    // Runs the coroutine to its end on the virtual clock, so waits of many seconds pass without
    // real delay.
    bool connect() { return clock.run(connector->connect()); }
    std::string connectError() const { return connector->connectError() ? connector->connectError()->message : ""; }
    std::vector<int> packetSizes() const {
        std::vector<int> sizes;
        for (const auto& p : central->packets) sizes.push_back(static_cast<int>(p.size()));
        return sizes;
    }

    BleFakeClock clock;
    ConnectingNotifier flag;
    BleFakeCentral* central = nullptr;
    std::unique_ptr<BleConnector> connector;
    std::vector<Subscription> subs;
    std::vector<std::string> events;
    std::vector<std::string> pieces;
    std::vector<std::string> sent;
    std::vector<std::string> errors;
};

// The fake logs one line per call with the device, service and characteristic in it, so a match on
// this text checks the three ids at once.
const std::string kNotifyOn = std::string("notify on ") + kDevice + " " + BleWrapper::kServiceId + " " +
                              BleWrapper::kNotifyCharacteristicId;
const std::string kNotifyOff = std::string("notify off ") + kDevice + " " + BleWrapper::kServiceId + " " +
                               BleWrapper::kNotifyCharacteristicId;

TEST_F(BleLink, ConnectRunsTheSequenceAndOpensTheLink) {
    ASSERT_TRUE(connect());
    // The order matters: the adapter is checked before connecting, and notifications and packet
    // size are set up once the device is known to be connected.
    EXPECT_THAT(central->calls, ElementsAre("timeout", "adapter", "connect " + kDevice, "connected?", kNotifyOn, "mtu"));
    EXPECT_EQ(central->commandTimeout, 60000ms);
    EXPECT_EQ(central->requestedMtu, 247);
    EXPECT_EQ(clock.now(), 1000ms);  // the settle wait; the device was paired at once
    EXPECT_TRUE(flag.value());
    EXPECT_THAT(events, ElementsAre("connected"));
    EXPECT_EQ(connector->wrapper().packetSize(), 244);
    EXPECT_TRUE(connector->wrapper().isNotifying());
    EXPECT_FALSE(connector->connectError());
}

TEST_F(BleLink, GrantedMtuGivesThePacketSize) {
    // The packet size is the granted MTU less the 3 bytes of the ATT write header, with 244 as the
    // upper limit: 100 gives 97, 23 gives 20, and 512 is cut to 244.
    const std::vector<std::pair<int, int>> cases{{247, 244}, {23, 20}, {512, 244}, {100, 97}};
    for (const auto& [mtu, size] : cases) {
        central->grantedMtu = mtu;
        ASSERT_TRUE(connect()) << mtu;
        EXPECT_EQ(connector->wrapper().packetSize(), size) << mtu;
        clock.run(connector->disconnect());
    }
}

TEST_F(BleLink, ConnectWhileConnectedClosesTheOldLinkFirst) {
    ASSERT_TRUE(connect());
    central->calls.clear();
    ASSERT_TRUE(connect());
    // Guards the two index accesses below, which would otherwise read past the end of a short call
    // log.
    ASSERT_GE(central->calls.size(), 3u);
    EXPECT_EQ(central->calls[0], kNotifyOff);
    EXPECT_EQ(central->calls[1], "disconnect " + kDevice);
    EXPECT_THAT(events, ElementsAre("connected", "disconnected", "connected"));
}

// Without a device id not even the adapter is asked. The result is false with no connect error, so
// a caller cannot expect an error text for each failed connect.
TEST_F(BleLink, NoDeviceIdDoesNothing) {
    connector->setDeviceId(std::nullopt);
    EXPECT_FALSE(connect());
    EXPECT_TRUE(central->calls.empty());
    EXPECT_FALSE(connector->connectError());
}

TEST_F(BleLink, AdapterNotOnRaisesItsText) {
    for (const auto state : {BleAdapterState::poweredOff, BleAdapterState::unsupported, BleAdapterState::unknown}) {
        central->adapter = state;
        EXPECT_FALSE(connect());
        EXPECT_EQ(connectError(), "Bluetooth is turned off or unavailable for this device.");
        EXPECT_FALSE(flag.value());
    }
    // The trailing space keeps "connected?" from matching, but "disconnect " followed by an id
    // would match too, so neither call may have been made for an adapter that is not on.
    EXPECT_THAT(central->calls, ::testing::Not(::testing::Contains(HasSubstr("connect "))));
}

// A device that is not connected after the settle wait is dropped before pairing is asked about,
// and no listener hears of the attempt.
TEST_F(BleLink, DeviceNotConnectedAfterTheSettleWaitGivesFalseWithoutError) {
    central->connectedAfterConnect = false;
    EXPECT_FALSE(connect());
    EXPECT_FALSE(connector->connectError());
    EXPECT_FALSE(connector->wrapper().connectedDeviceId());
    EXPECT_EQ(central->pairingQuestions, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(BleLink, DevicePairingAfterTwoSecondsIsUsed) {
    central->pairedAfter = 2000ms;
    ASSERT_TRUE(connect());
    EXPECT_EQ(clock.now(), 2000ms);  // 1 s settle wait, then 10 polls 100 ms apart
    EXPECT_TRUE(flag.value());
}

// The 31 s are the 1 s settle wait plus 30 s of waiting for pairing. The limit holds with
// pairingAnswers on or off, so a pairing question without an answer must not hang the connect.
// Time is measured from the start of each pass because the clock runs on between passes.
TEST_F(BleLink, DeviceThatNeverPairsIsClosedAfterThirtyOneSeconds) {
    for (const bool answers : {true, false}) {
        central->pairedAfter = std::nullopt;
        central->pairingAnswers = answers;
        central->calls.clear();
        const auto start = clock.now();
        EXPECT_FALSE(connect());
        EXPECT_EQ(clock.now() - start, 31000ms);
        EXPECT_FALSE(connector->connectError());
        EXPECT_FALSE(connector->wrapper().connectedDeviceId());
        EXPECT_EQ(central->calls.back(), "disconnect " + kDevice);
        EXPECT_FALSE(flag.value());
    }
    EXPECT_TRUE(events.empty());
}

// Failures of the notification, MTU and connect steps lead to the same text, and the central's own
// messages do not reach the caller. Each scripted error is cleared before the next is set, so one
// step fails at a time.
TEST_F(BleLink, SetUpFailureClosesTheLinkWithTheNoPairingText) {
    central->notifyOnError = ConnectorError{1, "gatt"};
    EXPECT_FALSE(connect());
    EXPECT_EQ(connectError(), "No pairing info on the sensor side.");
    EXPECT_EQ(central->calls.back(), "disconnect " + kDevice);
    EXPECT_FALSE(connector->wrapper().isNotifying());

    central->notifyOnError.reset();
    central->mtuError = ConnectorError{2, "mtu"};
    EXPECT_FALSE(connect());
    EXPECT_EQ(connectError(), "No pairing info on the sensor side.");
    EXPECT_FALSE(flag.value());

    central->mtuError.reset();
    central->connectError = ConnectorError{3, "timeout"};
    EXPECT_FALSE(connect());
    EXPECT_EQ(connectError(), "No pairing info on the sensor side.");
}

// When closing after the failed set-up fails as well, the lost connection text replaces the
// pairing text, and the device id stays held because the link was not closed.
TEST_F(BleLink, SetUpFailureWithAFailedCloseGivesTheLostConnectionText) {
    central->mtuError = ConnectorError{2, "mtu"};
    central->disconnectError = ConnectorError{5, "busy"};
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(connect());
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(connectError(), "Lost connection to sensor.");
    EXPECT_THAT(output, HasSubstr("disconnection error\n"));
    EXPECT_EQ(connector->wrapper().connectedDeviceId(), kDevice);
}

TEST_F(BleLink, LongLineGoesOutInPacketsInOrder) {
    ASSERT_TRUE(connect());
    std::string line(500, 'x');
    // The alphabet repeats every 26 characters, which does not divide 244, so the second packet
    // starts with k instead of a and a swapped order would show in the joined text.
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('a' + i % 26);
    EXPECT_TRUE(connector->send(line));
    clock.run(connector->sendAndWait("#IN\n"));
    // 500 characters split into 244 + 244 + 12. The next line starts a packet of its own and does
    // not fill up the short one.
    EXPECT_THAT(packetSizes(), ElementsAre(244, 244, 12, 4));
    QByteArray joined;
    for (int i = 0; i < 3; ++i) joined += central->packets[static_cast<std::size_t>(i)];
    EXPECT_EQ(joined.toStdString(), line);
    // The sent listeners get whole lines, not packets.
    EXPECT_THAT(sent, ElementsAre(line, "#IN\n"));
}

TEST_F(BleLink, PacketsOfTwoLinesNeverInterleave) {
    central->grantedMtu = 23;
    // Each write takes time on the virtual clock, so the second line is handed over while the
    // first still has packets to go.
    central->packetTime = 5ms;
    ASSERT_TRUE(connect());
    const std::string first(45, 'A');
    const std::string second(25, 'B');
    EXPECT_TRUE(connector->send(first));
    EXPECT_TRUE(connector->send(second));
    EXPECT_TRUE(clock.run(connector->sendAndWait("C")));
    // With 20 bytes per packet, 45 characters give 20, 20, 5, then 25 give 20, 5, and the last
    // line gives 1.
    EXPECT_THAT(packetSizes(), ElementsAre(20, 20, 5, 20, 5, 1));
    std::string all;
    for (const auto& p : central->packets) all += p.toStdString();
    EXPECT_EQ(all, first + second + "C");
}

// Text above U+00FF loses its high byte: U+20AC is sent as AC. A character outside the basic plane
// is two UTF-16 units and so becomes two bytes.
TEST_F(BleLink, TextIsSentAsTheLowByteOfEachUtf16Unit) {
    EXPECT_EQ(BleWrapper::toWireBytes("#IN"), QByteArray("#IN"));
    EXPECT_EQ(BleWrapper::toWireBytes("\xC3\xA9"), QByteArray("\xE9"));      // U+00E9
    EXPECT_EQ(BleWrapper::toWireBytes("\xE2\x82\xAC"), QByteArray("\xAC"));  // U+20AC
    EXPECT_EQ(BleWrapper::toWireBytes("\xF0\x9F\x98\x80").size(), 2);        // a surrogate pair
}

TEST_F(BleLink, SendIsRefusedWhileClosedOrWithTheFlagDown) {
    EXPECT_FALSE(connector->send("#IN\n"));
    ASSERT_TRUE(connect());
    // The link itself is still open here; the lowered flag alone is enough to refuse the line.
    flag.setValue(false);
    EXPECT_FALSE(connector->send("#IN\n"));
    EXPECT_TRUE(central->packets.empty());
}

// An MTU of 3 leaves 3 - 3 = 0 bytes for data. Connecting still succeeds, and the problem surfaces
// at the first send as false and a printed message.
TEST_F(BleLink, UnusablePacketSizeIsReportedAsAFailedSend) {
    central->grantedMtu = 3;
    ASSERT_TRUE(connect());
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(connector->send("#IN\n"));
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("mtu value is invalid\n"));
    EXPECT_TRUE(central->packets.empty());
}

TEST_F(BleLink, FailedWriteTellsTheErrorListeners) {
    ASSERT_TRUE(connect());
    central->failingPacket = 1;
    ::testing::internal::CaptureStdout();
    // 300 characters need two packets, 244 and 56. One failed packet fails the whole line, so the
    // sent listeners are not told about it.
    EXPECT_FALSE(clock.run(connector->sendAndWait(std::string(300, 'x'))));
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("write error\n"));
    EXPECT_THAT(errors, ElementsAre("Lost connection to sensor."));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(flag.value());  // a failed write does not close the link
}

TEST_F(BleLink, AListenerThatFailsWhileLinesGoOutDoesNotStopLaterLines) {
    ASSERT_TRUE(connect());
    bool failOnce = true;
    subs.push_back(connector->sentListeners.listen([&failOnce](const std::string&) {
        // The exchange clears the flag as it reads it, so the listener throws for the first line
        // and stays quiet afterwards.
        if (std::exchange(failOnce, false)) throw std::runtime_error("listener failed");
    }));
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(connector->send("#A\n"));
    // Lets the virtual clock run long enough for the first line to go out and its listener to
    // throw before the next line is handed over.
    clock.run(clock.sleep(50ms));
    EXPECT_TRUE(connector->send("#B\n"));
    clock.run(clock.sleep(50ms));
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("listener failed"));
    std::string all;
    for (const auto& p : central->packets) all += p.toStdString();
    EXPECT_EQ(all, "#A\n#B\n");
}

// Pieces are passed on as they arrive, without being joined into lines. A characteristic id in
// lower case is accepted, and each byte becomes the character with that code, so E9 arrives as the
// UTF-8 pair C3 A9.
TEST_F(BleLink, NotificationsOfTheSensorReachTheProtocolPieceByPiece) {
    ASSERT_TRUE(connect());
    central->notify(kDevice, BleWrapper::kNotifyCharacteristicId, "#IN00:pro");
    central->notify(kDevice, "442f1571-8a00-9a28-cbe1-e1d4212d53eb", "duct");
    central->notify(kDevice, BleWrapper::kNotifyCharacteristicId, QByteArray("\xE9\n"));
    EXPECT_THAT(pieces, ElementsAre("#IN00:pro", "duct", "\xC3\xA9\n"));
}

// Device and characteristic must both match: the right characteristic of another device is
// dropped, and so is another characteristic of the right device.
TEST_F(BleLink, NotificationsOfOtherDevicesOrCharacteristicsAreIgnored) {
    ASSERT_TRUE(connect());
    central->notify(kOther, BleWrapper::kNotifyCharacteristicId, "#IN00:spoof\n");
    central->notify(kDevice, BleWrapper::kWriteCharacteristicId, "#IN00:echo\n");
    central->notify(kDevice, "00002A00-0000-1000-8000-00805F9B34FB", "name");
    EXPECT_TRUE(pieces.empty());
}

TEST_F(BleLink, OnlyTheConnectedDeviceLosingItsLinkClosesTheConnector) {
    ASSERT_TRUE(connect());
    central->loseLink(kOther);
    EXPECT_TRUE(flag.value());
    central->loseLink(kDevice);
    EXPECT_FALSE(flag.value());
    EXPECT_THAT(events, ElementsAre("connected", "disconnected"));
    EXPECT_FALSE(connector->wrapper().connectedDeviceId());
}

TEST_F(BleLink, DisconnectSwitchesNotificationsOffThenCloses) {
    ASSERT_TRUE(connect());
    // Drops the calls made while connecting, so the match below sees the closing steps alone.
    central->calls.clear();
    clock.run(connector->disconnect());
    EXPECT_THAT(central->calls, ElementsAre(kNotifyOff, "disconnect " + kDevice));
    EXPECT_FALSE(flag.value());
    // The platform's own report of the close does not close the connector twice.
    EXPECT_THAT(events, ElementsAre("connected", "disconnected"));
    EXPECT_FALSE(connector->send("#IN\n"));
}

// A failed switch-off still lowers the flag, but the device id stays held. The flag and
// connectedDeviceId can therefore disagree after a failed close.
TEST_F(BleLink, FailedCloseKeepsTheDevice) {
    ASSERT_TRUE(connect());
    central->notifyOffError = ConnectorError{1, "gone"};
    ::testing::internal::CaptureStdout();
    clock.run(connector->disconnect());
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("disconnection error\n"));
    EXPECT_EQ(connector->wrapper().connectedDeviceId(), kDevice);
    EXPECT_FALSE(flag.value());
}

// --- device scan

BleDevice device(const std::string& id, std::optional<std::string> name, int rssi) {
    return BleDevice{id, std::move(name), rssi};
}

// Device A reports three times and ends up as one entry, SENSOR-1 at -72: the later report named S
// does not replace it, even with the stronger -60. The list runs from strongest to weakest signal,
// and devices with no name or a weak signal stay in it.
TEST_F(BleLink, ScanFiltersByTheServiceAndMergesByDevice) {
    central->scanReports = {
        {100ms, device("A", "S", -70)},
        {200ms, device("A", "SENSOR-1", -72)},
        {250ms, device("A", "S", -60)},
        {300ms, device("B", std::nullopt, -50)},
        {400ms, device("C", "OTHER", -50)},
        {500ms, device("D", "WEAK", -90)},
    };
    const auto found = clock.run(connector->scanDevices());
    EXPECT_THAT(central->scanFilters, ElementsAre(BleWrapper::kServiceId));
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].rssi, -50);
    EXPECT_EQ(found[1].rssi, -50);
    // B and C have the same signal strength, so their order is left open.
    EXPECT_THAT((std::vector<std::string>{found[0].id, found[1].id}), ::testing::UnorderedElementsAre("B", "C"));
    EXPECT_EQ(found[2], device("A", "SENSOR-1", -72));
    EXPECT_EQ(found[3].id, "D");
    EXPECT_EQ(clock.now(), 3000ms);
    EXPECT_FALSE(central->scanning);
    EXPECT_FALSE(connector->wrapper().isScanning());
}

// Nothing has been found after the usual 3 s, so the scan goes on. The report at 5050 ms ends it
// at 5100 ms, the next 100 ms step, not at the full 10 s.
TEST_F(BleLink, ScanWaitsLongerOnlyWhileNothingWasFound) {
    central->scanReports = {{5050ms, device("A", "SENSOR", -60)}};
    const auto found = clock.run(connector->scanDevices());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(clock.now(), 5100ms);
}

// Finding nothing is not an error: the scan gives up after 10 s, prints a message and returns an
// empty list.
TEST_F(BleLink, ScanWithoutDevicesEndsAfterTenSeconds) {
    ::testing::internal::CaptureStdout();
    const auto found = clock.run(connector->scanDevices());
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("No connectable device found.\n"));
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(clock.now(), 10000ms);
    EXPECT_THAT(central->calls, ElementsAre("scan start", "scan stop"));
}

TEST_F(BleLink, SecondScanWaitsForTheFirst) {
    central->scanReports = {{100ms, device("A", "SENSOR", -60)}};
    std::vector<BleDevice> first;
    std::vector<BleDevice> second;
    bool firstDone = false;
    // The lambda captures nothing and gets what it needs as parameters, because a coroutine frame
    // does not keep captures alive. The referenced vectors and flag must outlive both tasks.
    auto runScan = [](BleConnector& c, std::vector<BleDevice>& out, bool* done) -> QCoro::Task<> {
        out = co_await c.scanDevices();
        if (done) *done = true;
    };
    // A QCoro task starts running when it is called, so the first scan is under way before the
    // second one asks. Keeping the task in a variable lets it finish while the clock runs for the
    // second.
    auto pending = runScan(*connector, first, &firstDone);
    clock.run(runScan(*connector, second, nullptr));
    EXPECT_TRUE(firstDone);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(clock.now(), 6000ms);  // the second scan started when the first ended at 3 s
    EXPECT_THAT(central->calls, ElementsAre("scan start", "scan stop", "scan start", "scan stop"));
}

// Scanning clears the held device id, so a later send is refused until a new connect.
TEST_F(BleLink, ScanForgetsTheHeldDevice) {
    ASSERT_TRUE(connect());
    central->scanReports = {{100ms, device("A", "SENSOR", -60)}};
    clock.run(connector->scanDevices());
    EXPECT_FALSE(connector->wrapper().connectedDeviceId());
    EXPECT_FALSE(connector->send("#IN\n"));
}

// Support and power are separate answers: a device that is off or unauthorized still counts as
// supported, and just poweredOn counts as on.
TEST_F(BleLink, AdapterChecks) {
    const std::vector<std::tuple<BleAdapterState, bool, bool>> cases{
        {BleAdapterState::poweredOn, true, true},
        {BleAdapterState::poweredOff, true, false},
        {BleAdapterState::unauthorized, true, false},
        {BleAdapterState::unsupported, false, false},
    };
    for (const auto& [state, supported, on] : cases) {
        central->adapter = state;
        EXPECT_EQ(clock.run(connector->isSupportBluetooth()), supported);
        EXPECT_EQ(clock.run(connector->isBluetoothOn()), on);
    }
}

}  // namespace
