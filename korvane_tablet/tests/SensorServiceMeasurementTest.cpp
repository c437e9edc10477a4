// The sensor service's measurement control against the loopback emulator:
// protection mode per kind of work, the start and stop of the scan stream,
// the simulation request, the two watchdogs and the bounded stop.
#include "support/ServiceFixture.h"

using namespace app;
using namespace app::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Handed out by the bleKeySource of ServiceHandshakeStop. The PA handler there ignores what it
// receives, so these bytes are not checked against anything.
const qor::BluetoothPasswordKey::Bytes kServiceTestKey = {'s', 'e', 'r', 'v', 'i', 'c', 'e', 't',
                                                          'e', 's', 't', 'k', 'e', 'y', '1', '6'};

struct ServiceMeasurement : ServiceFixture {
    // The headers received, without the scan replies' own traffic.
    std::vector<std::string> commandHeaders(std::set<std::string> only) const {
        std::vector<std::string> texts;
        for (const auto& h : headers()) {
            // Order and repeats are kept, so a list can show that a second ST was sent and where.
            // With ST and GT asked for, the headers ST, IN, GT, ST give ST, GT, ST.
            if (only.count(h)) texts.push_back(h);
        }
        return texts;
    }
};

TEST_F(ServiceMeasurement, StartFollowsTheProtectionOfTheKindOfWork) {
    struct Case {
        const char* name;
        std::optional<bool> work;
        std::vector<std::string> sent;
        qor::SensorState state;
    };
    // The order of the cases matters, since each starts in the mode the one before left. The
    // editor case leaves protection mode with PD, the monitor case has to return with PE, and the
    // option case, which asks for no mode, keeps what the monitor case set. A mode change is
    // followed by an IN that reads the state back.
    const std::vector<Case> cases = {
        {"editor", false, {"ST", "PD", "IN", "GT"}, qor::SensorState::noProtectionMode},
        {"monitor", true, {"ST", "PE", "IN", "GT"}, qor::SensorState::protectionMode},
        {"option", std::nullopt, {"ST", "GT"}, qor::SensorState::protectionMode},
    };
    for (const auto& c : cases) {
        workProtection = c.work;
        sensor.clearReceivedLines();
        EXPECT_TRUE(QCoro::waitFor(service->startAcquisition())) << c.name;
        // Without the first-scan check the start line is only handed to the link.
        ASSERT_TRUE(waitUntil([&] { return !bodies("GT").empty(); })) << c.name;
        EXPECT_EQ(commandHeaders({"ST", "PD", "PE", "IN", "GT"}), c.sent) << c.name;
        EXPECT_EQ(bodies("GT"), std::vector<std::string>{"1"}) << c.name;
        EXPECT_EQ(service->state(), c.state) << c.name;
        EXPECT_TRUE(waitUntil([&] { return scans->sentScans() > 0; })) << c.name;
    }
    EXPECT_THAT(answerer->alerts, IsEmpty());
}

// A second start asked while the first still runs: it waits for the first and then has its
// own protection and first-scan check applied; only a start asking exactly what the first
// applied is answered by the first's outcome, without a second scan loop.
TEST_F(ServiceMeasurement, SecondStartDuringTheFirstHasItsOwnSettingsApplied) {
    struct Start {
        std::optional<bool> protection;
        bool checkFirstScan;
    };
    struct Case {
        const char* name;
        Start first;
        Start second;
        std::vector<std::string> sent;
        qor::SensorState state;
    };
    // With other protection the second start stops the stream and sends PE. When only the second
    // wants the first scan checked, the mode already fits, so just ST and GT are repeated. When
    // the first has already checked it, a second start without the check needs nothing more and
    // sends nothing.
    const std::vector<Case> cases = {
        {"same settings", {false, false}, {false, false}, {"ST", "PD", "IN", "GT"}, qor::SensorState::noProtectionMode},
        {"other protection",
         {false, false},
         {true, false},
         {"ST", "PD", "IN", "GT", "ST", "PE", "IN", "GT"},
         qor::SensorState::protectionMode},
        {"first scan checked", {false, false}, {false, true}, {"ST", "PD", "IN", "GT", "ST", "GT"},
         qor::SensorState::noProtectionMode},
        {"first scan already checked", {false, true}, {false, false}, {"ST", "PD", "IN", "GT"},
         qor::SensorState::noProtectionMode},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QCoro::waitFor(service->stopAcquisition())) << c.name;
        // Each case begins stopped and in protection mode, so the first start must send PD
        // whatever the case before left behind.
        ASSERT_TRUE(QCoro::waitFor(service->changeProtectionMode(true))) << c.name;
        sensor.clearReceivedLines();
        auto first = service->startAcquisition(c.first.protection, c.first.checkFirstScan);
        // Both calls are made before either is awaited, so the second finds the first still
        // running.
        auto second = service->startAcquisition(c.second.protection, c.second.checkFirstScan);
        EXPECT_TRUE(QCoro::waitFor(std::move(second))) << c.name;
        EXPECT_TRUE(QCoro::waitFor(std::move(first))) << c.name;
        // A status read answered after both starts: every line they sent has arrived by then.
        ASSERT_TRUE(QCoro::waitFor(service->loadStatus())) << c.name;
        auto expected = c.sent;
        // This IN is the status read above, not part of either start.
        expected.push_back("IN");
        EXPECT_EQ(commandHeaders({"ST", "PD", "PE", "IN", "GT"}), expected) << c.name;
        EXPECT_EQ(service->state(), c.state) << c.name;
    }
    EXPECT_THAT(answerer->alerts, IsEmpty());
}

// With the preference set, the start goes out as GR in place of GT, and the first-scan check must
// accept that stream too.
TEST_F(ServiceMeasurement, DistanceOnlyPreferenceStreamsWithoutIntensities) {
    ASSERT_TRUE(QCoro::waitFor(preferences->useGR().setValue(true)));
    EXPECT_TRUE(QCoro::waitFor(service->startAcquisition(std::nullopt, true)));
    EXPECT_EQ(bodies("GR"), std::vector<std::string>{"1"});
    EXPECT_THAT(bodies("GT"), IsEmpty());
}

TEST_F(ServiceMeasurement, SensorInErrorStateIsToldAndNothingIsSent) {
    sensor.model().setInformation("current_state", "5", "error");
    sensor.model().setInformation("current_status", "5", "E042 motor");
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    // The load above sent an IN. It is cleared so that the last check covers only the refused
    // start and the refused mode change.
    sensor.clearReceivedLines();
    EXPECT_FALSE(QCoro::waitFor(service->startAcquisition(true)));
    ASSERT_EQ(answerer->alerts.size(), 1u);
    EXPECT_EQ(answerer->alerts[0].lines,
              QStringList({"The sensor is in error state. Unable to get the measurement data.",
                           "Sensor status : E042 motor"}));
    EXPECT_FALSE(QCoro::waitFor(service->changeProtectionMode(false)));
    EXPECT_THAT(sensor.receivedLines(), IsEmpty());
}

TEST_F(ServiceMeasurement, RefusedStartIsToldAsALostConnection) {
    emulator::Fault refused;
    refused.status = "01";
    sensor.setFault("GT", refused);
    // The first-scan check is what makes the refusal visible here. Without it the start line is
    // only handed to the link, and the reply does not decide the result.
    EXPECT_FALSE(QCoro::waitFor(service->startAcquisition(std::nullopt, true)));
    EXPECT_THAT(answerer->alertTexts(), ElementsAre("Due to losing the connection, failed to get the measurement data."));
}

TEST_F(ServiceMeasurement, ModeAlreadyHeldSendsNothing) {
    // The sensor is in protection mode from the start, so asking for it again succeeds without any
    // traffic, not even a status read.
    EXPECT_TRUE(QCoro::waitFor(service->changeProtectionMode(true)));
    EXPECT_THAT(sensor.receivedLines(), IsEmpty());
    // A mode change the sensor refuses is false.
    emulator::Fault refused;
    refused.status = "12";
    sensor.setFault("PD", refused);
    EXPECT_FALSE(QCoro::waitFor(service->changeProtectionMode(false)));
    EXPECT_EQ(bodies("PD").size(), 1u);
    // The state is read back only after a mode change the sensor accepted.
    EXPECT_THAT(bodies("IN"), IsEmpty());
}

TEST_F(ServiceMeasurement, AcquisitionLayerFollowsLinkAndLayerMode) {
    struct Case {
        const char* layerMode;
        bool bluetooth;
        int index;
        int expected;
    };
    // On Bluetooth, index 1 gives layer 2 in layer mode 0 and layer 3 in layer mode 3. Without
    // Bluetooth the same index in layer mode 3 gives 0.
    for (const auto& c : std::vector<Case>{{"0", true, 1, 2}, {"3", true, 1, 3}, {"3", false, 1, 0}}) {
        sensor.model().setInformation("layer_mode", "1", c.layerMode);
        // The layer mode is taken from the information the controller holds, so it has to be
        // loaded before the layer is set.
        ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
        service->setCurrentAcquisitionLayerId(c.bluetooth, c.index);
        EXPECT_EQ(service->currentAcquisitionLayerId(), c.expected) << c.layerMode << c.bluetooth;
    }
}

TEST_F(ServiceMeasurement, SimulationIntoFaultStateStopsReloadsAndRestarts) {
    int hookRuns = 0;
    service->setStopAcquisitionHook([&] { ++hookRuns; });
    EXPECT_TRUE(QCoro::waitFor(service->requestSimulation(true, 5, std::nullopt, true)));
    ASSERT_TRUE(waitUntil([&] { return !bodies("GT").empty(); }));
    // The second ST belongs to the restart: the request stops the stream, sends SM, reads the
    // state with IN, and then starts as any other start does, with ST before GT.
    EXPECT_EQ(commandHeaders({"ST", "SM", "IN", "GT"}), (std::vector<std::string>{"ST", "SM", "IN", "ST", "GT"}));
    EXPECT_EQ(reference->lastSimulation, "105000001");
    EXPECT_EQ(hookRuns, 0);  // the service's own stop does not run the screen's hook
    EXPECT_TRUE(QCoro::waitFor(service->stopAcquisition()));
    EXPECT_EQ(hookRuns, 1);
}

TEST_F(ServiceMeasurement, ScanTimeOutWithTheSensorInErrorKeepsTheLink) {
    // The test does not load the information itself, so the error state can only come from a read
    // made while the timeout is handled.
    sensor.model().setInformation("current_state", "5", "error");
    QCoro::waitFor(service->onMeasurementTimeout());
    EXPECT_THAT(answerer->alertTexts(),
                ElementsAre("The sensor is in error state. Unable to get the measurement data.\nSensor status : normal"));
    EXPECT_TRUE(service->isConnecting());
    EXPECT_EQ(sensor.acceptedCount(), 1);
}

// With a healthy sensor the handler replaces the link, which makes the second accepted connection,
// and sends one start. No alert is shown, since the user has lost nothing for good.
TEST_F(ServiceMeasurement, ScanTimeOutReconnectsAndRestartsInTheSensorsMode) {
    QCoro::waitFor(service->onMeasurementTimeout());
    EXPECT_TRUE(service->isConnecting());
    EXPECT_EQ(sensor.acceptedCount(), 2);
    EXPECT_EQ(bodies("GT"), std::vector<std::string>{"1"});
    EXPECT_TRUE(controller->measurementMonitoringTask().isRunning);
    EXPECT_THAT(answerer->alerts, IsEmpty());
}

TEST_F(ServiceMeasurement, ReceiveErrorThatNeverClearsClosesTheLinkAfterTwelveTries) {
    emulator::Fault refused;
    refused.status = "01";
    sensor.setFault("GT", refused);
    scans->paused = true;  // no scan follows a refused start
    QCoro::waitFor(service->onMeasurementReceiveError());
    // Each try sends one GT and is refused, so twelve lines mean twelve tries. After the last one
    // the link is closed.
    EXPECT_EQ(bodies("GT").size(), 12u);
    EXPECT_FALSE(service->isConnecting());
    // The alert may come up after the handler has returned, so it is waited for before its text is
    // compared.
    EXPECT_TRUE(waitUntil([&] { return !answerer->alerts.empty(); }));
    EXPECT_THAT(answerer->alertTexts(), ElementsAre("Due to losing the connection, failed to get the measurement data."));
    // One waiting dialog covers all the tries; it is not opened again for each.
    EXPECT_THAT(answerer->progressTitles(), ElementsAre("Waiting for the sensor to finish starting up..."));
}

// The key source lets the controller carry out the password step, and the stop bound is cut to 300
// ms, well below the 1500 ms that the password reply is delayed.
struct ServiceHandshakeStop : ServiceFixture {
    void configureController(qor::SensorController::Options& options) override {
        options.bleKeySource = [] { return std::optional<qor::BluetoothPasswordKey>(qor::BluetoothPasswordKey(kServiceTestKey)); };
        timing.stopAcquisitionBound = 300ms;
    }
};

// A single shot answered "33" runs the password step inside the loop; a stop
// asked meanwhile gives up after its bound, and the loop still ends once the
// password is through.
TEST_F(ServiceHandshakeStop, StopDuringThePasswordStepIsBounded) {
    sensor.setHandler("PA", [](const std::string&) { return emulator::EmulatorReply{}; });
    emulator::Fault slowPassword;
    slowPassword.delay = 1500ms;
    sensor.setFault("PA", slowPassword);
    emulator::Fault unauthenticated;
    unauthenticated.status = "33";
    // Only the first GT is answered with 33. The one repeated after the password step is accepted,
    // so the loop can end.
    unauthenticated.times = 1;
    sensor.setFault("GT", unauthenticated);
    ASSERT_TRUE(QCoro::waitFor(controller->startHandshakeAcquisition(qor::MeasurementType::distanceIntensity, 1, 0)));
    // The stop must fall inside the password step, so the test waits until PA has arrived.
    ASSERT_TRUE(waitUntil([&] { return bodies("PA").size() == 1; }));

    // The stop gives up after 300 ms while the PA reply is still outstanding, so it returns false
    // and the loop is still running.
    EXPECT_FALSE(QCoro::waitFor(service->stopAcquisition()));
    EXPECT_TRUE(controller->isHandshakeRunning());
    EXPECT_TRUE(waitUntil([&] { return !controller->isHandshakeRunning(); }, 10000));
    EXPECT_EQ(bodies("PA").size(), 1u);
    // The same request appears twice, once refused with 33 and once repeated after the password.
    // The stop that gave up did not keep the repeat from being sent.
    EXPECT_EQ(bodies("GT"), (std::vector<std::string>{"0100", "0100"}));
}

}  // namespace
