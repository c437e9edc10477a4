// The sensor controller's exchange over loopback: exact request texts, the
// three attempts of a silent command, refused sends, the "33" re-authentication
// rule and its bound, and the protection command on disconnect.
#include "ControllerTestFixture.h"

#include <cstdio>

#include "EmulatorBluetoothAuth.h"

using namespace qor;
using namespace qor::testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Given to both the emulated sensor and the controller, so that the password step can succeed. Its
// 16 bytes fill the emulator's AES-128 block.
const BluetoothPasswordKey::Bytes kSensorControllerTestKey = {'t', 'e', 's', 't', 'k', 'e', 'y', 'f',
                                                              'o', 'r', 'l', 'o', 'o', 'p', 'b', 'k'};

}  // namespace

// Adds only a name of its own to the fixture. These tests start with a connected controller that
// already holds the sensor's information.
struct SensorControllerCommands : ControllerFixture {};

TEST_F(SensorControllerCommands, RequestTextsAreExact) {
    struct Case {
        // A function and not a task, because a QCoro task starts running when it is created: all
        // requests would go out while the table is being built.
        std::function<QCoro::Task<bool>()> send;
        const char* header;
        const char* body;
    };
    RegionParameterRecord writeRecord(3, 1);
    // The expected text has on_delay before off_delay, so details are sent in the order they were
    // set, not alphabetically.
    writeRecord.setDetail({"on_delay", "5"});
    writeRecord.setDetail({"off_delay", "0"});
    ReferenceLayerRecord layer = ReferenceLayerRecord::empty(1, 2);
    // Region texts begin with a two-digit number and one more digit: (3, 1) gives 031 and (12, 0)
    // gives 120. The simulation texts read as flag, two digits, flag, four lower-case hex digits,
    // flag: 0 00 1 001a 1 for a missing first value, 1 05 0 0000 0 for a missing second one. The
    // empty layer is its number followed by one N group of twelve zeros for each of its two
    // entries.
    const std::vector<Case> cases = {
        {[&] { return controller->writeParameter({"x", "1"}); }, "CW", "x=1"},
        {[&] { return controller->writeReferenceParameter({"x", "1"}); }, "ZW", ",x=1"},
        {[&] { return controller->readReferenceParameter("ref_margin"); }, "ZR", ",ref_margin"},
        {[&] { return controller->readRegionParameter(RegionParameterRecord(12, 0)); }, "cHR", "120"},
        {[&] { return controller->writeRegionParameter(writeRecord); }, "cHW", "031,on_delay=5,off_delay=0"},
        {[&] { return controller->simulation(std::nullopt, 0x1A, true); }, "SM", "0001001a1"},
        {[&] { return controller->simulation(5, std::nullopt, false); }, "SM", "105000000"},
        {[&] { return controller->writeReferenceArea(layer); }, "YW", "1N000000000000N000000000000"},
        {[&] { return controller->generateReferenceArea(); }, "YS", ""},
        {[&] { return controller->toNoProtectionMode(); }, "PD", ""},
        {[&] { return controller->toProtectionMode(); }, "PE", ""},
        {[&] { return controller->loadParameterList(); }, "CL", ""},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the count of one below covers this command alone and would
        // show a repeat.
        sensor.clearReceivedLines();
        // The result is ignored, since only the text that reached the sensor is compared.
        QCoro::waitFor(c.send());
        ASSERT_EQ(sensor.receivedLines().size(), 1u) << c.header;
        EXPECT_EQ(sensor.receivedLines()[0].header, c.header);
        EXPECT_EQ(sensor.receivedLines()[0].body, c.body) << c.header;
        EXPECT_TRUE(sensor.receivedLines()[0].checksumOk);
    }
}

TEST_F(SensorControllerCommands, RepliesFillTheHolders) {
    EXPECT_EQ(controller->_info()->productName(), "EMU-2D");
    EXPECT_EQ(controller->stateNotifier().value(), SensorState::protectionMode);
    ASSERT_TRUE(QCoro::waitFor(controller->loadParameterList()));
    std::vector<CRResult> results;
    const auto flags = QCoro::waitFor(collect(controller->readParameters(
        {"response_time", "nope"}, [&results](const CRResult& r) { results.push_back(r); })));
    // The unknown name fails on its own: the flags and the callback results come in request order,
    // and the parameter holder gains a single detail.
    EXPECT_THAT(flags, ElementsAre(true, false));
    EXPECT_THAT(results, ElementsAre(CRResult{"response_time", false, false}, CRResult{"nope", false, true}));
    EXPECT_THAT(bodies("CR"), ElementsAre("response_time", "nope"));
    EXPECT_EQ(controller->parameterNotifier().parameter().details().size(), 1u);

    ASSERT_TRUE(QCoro::waitFor(controller->loadReferenceParameterList()));
    EXPECT_EQ(controller->referenceParameterNotifier().parameter().definitions().size(), 2u);
    ASSERT_TRUE(QCoro::waitFor(controller->readReferenceParameter("ref_margin")));
    EXPECT_EQ(controller->referenceParameterNotifier().parameter().getValue("ref_margin"), std::optional<std::int64_t>(100));

    // After the layer number come four groups of 13 characters, which gives the length of 4 below.
    // The first group's leading hex digits 03E8 are the distance 1000.
    reference->layers[0] = "0P03E800640FA0N000000000000P000100020003N000000000000";
    sensor.model().setInformation("number_of_layers", "1", "2");
    // The model was changed behind the controller's back, so the information is loaded again
    // before two layers are read.
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    std::vector<std::pair<int, bool>> layerResults;
    const auto refFlags = QCoro::waitFor(collect(controller->readReferenceAreas(
        {0, 1}, [&layerResults](int id, bool failed) { layerResults.emplace_back(id, failed); })));
    EXPECT_THAT(refFlags, ElementsAre(true, true));
    EXPECT_THAT(bodies("YR"), ElementsAre("0", "1"));
    ASSERT_EQ(controller->referenceAreaNotifier().length(), 2);
    EXPECT_EQ(controller->referenceAreaNotifier()[0].length(), 4);
    EXPECT_EQ(controller->referenceAreaNotifier()[0][0].distance, 1000);

    // One layer read alone replaces only that layer.
    reference->layers[1] = "1P07D000640FA0N000000000000P000100020003N000000000000";
    ASSERT_TRUE(QCoro::waitFor(controller->readSingleReferenceArea(1)));
    ASSERT_EQ(controller->referenceAreaNotifier().length(), 2);
    EXPECT_EQ(controller->referenceAreaNotifier()[1][0].distance, 2000);
    // Layer 1 now starts with 07D0, which is 2000, while layer 0 must keep the 1000 from the
    // earlier read.
    EXPECT_EQ(controller->referenceAreaNotifier()[0][0].distance, 1000);
}

TEST_F(SensorControllerCommands, SilentCommandIsSentThreeTimesAndTimesOut) {
    emulator::Fault silent;
    silent.silent = true;
    sensor.setFault("CW", silent);
    std::vector<std::string> statuses;
    const bool ok = QCoro::waitFor(
        controller->writeParameter({"meas_mode", "1"}, [&](const std::string& s) { statuses.push_back(s); }));
    EXPECT_FALSE(ok);
    // The callback runs once for the whole request, with an empty status, and not once for each
    // attempt.
    EXPECT_THAT(statuses, ElementsAre(""));
    EXPECT_THAT(bodies("CW"), ElementsAre("meas_mode=1", "meas_mode=1", "meas_mode=1"));
    // One attempt: a first wait of 10 ms and 9 more polls 10 ms apart.
    for (const long long gap : spacing("CW")) {
        // The waits add up to 10 + 9 * 10 = 100 ms. The lower limit allows for timers that fire a
        // little early, the upper one for a busy machine.
        EXPECT_GE(gap, 90);
        EXPECT_LT(gap, 400);
    }
    // A flag left behind by a command that timed out would show here.
    EXPECT_TRUE(controller->responseHandler().waitingFlags().empty());
}

TEST_F(SensorControllerCommands, ChecksumErrorCountsAsAFailedAttempt) {
    emulator::Fault corrupt;
    corrupt.corruptChecksum = true;
    // Two spoiled replies use up two of the three attempts, so the third gets a good reply and the
    // request succeeds.
    corrupt.times = 2;
    sensor.setFault("CW", corrupt);
    EXPECT_TRUE(QCoro::waitFor(controller->writeParameter({"meas_mode", "1"})));
    EXPECT_EQ(bodies("CW").size(), 3u);
}

TEST_F(SensorControllerCommands, RefusedSendIsNotRetried) {
    QCoro::waitFor(controller->disconnect());
    sensor.clearReceivedLines();
    std::vector<std::string> statuses;
    EXPECT_FALSE(QCoro::waitFor(
        controller->writeParameter({"meas_mode", "1"}, [&](const std::string& s) { statuses.push_back(s); })));
    EXPECT_THAT(statuses, ElementsAre(""));
    // Longer than several of the 10 ms polls, so a late repeat would have time to arrive before
    // the check.
    settle(50);
    EXPECT_THAT(sensor.receivedLines(), IsEmpty());
}

TEST_F(SensorControllerCommands, DisconnectLeavesNoProtectionModeFirst) {
    ASSERT_TRUE(QCoro::waitFor(controller->toNoProtectionMode()));
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    ASSERT_EQ(controller->stateNotifier().value(), SensorState::noProtectionMode);
    // From here on only what disconnect itself sends is recorded; PE is the text of
    // toProtectionMode.
    sensor.clearReceivedLines();
    QCoro::waitFor(controller->disconnect());
    EXPECT_EQ(bodies("PE").size(), 1u);
    EXPECT_FALSE(controller->connectingNotifier().value());

    // In protection mode nothing is sent.
    ASSERT_TRUE(QCoro::waitFor(controller->connect("127.0.0.1", CommType::ethernet)));
    ASSERT_TRUE(QCoro::waitFor(controller->toProtectionMode()));
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    // Needed because toProtectionMode has just sent a PE of its own, which would otherwise be
    // taken for one sent by disconnect.
    sensor.clearReceivedLines();
    QCoro::waitFor(controller->disconnect());
    EXPECT_THAT(bodies("PE"), IsEmpty());
}

TEST_F(SensorControllerCommands, StatusReadOfABluetoothSensorGivesNothingOnUnauthenticated) {
    sensor.model().setInformation("comm_interfaces", "5", "ETHERNET,BLUETOOTH");
    // Loading the information again is what tells the controller that the sensor now lists
    // Bluetooth among its interfaces.
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    emulator::Fault unauthenticated;
    unauthenticated.status = "33";
    sensor.setFault("sIN", unauthenticated);
    sensor.clearReceivedLines();
    std::vector<std::string> statuses;
    EXPECT_FALSE(QCoro::waitFor(controller->loadStatus([&](const std::string& s) { statuses.push_back(s); })));
    EXPECT_THAT(statuses, ElementsAre(""));
    // One request and no PA: here a reply of 33 ends the status read, with neither a password step
    // nor a repeat.
    EXPECT_EQ(bodies("sIN").size(), 1u);
    EXPECT_THAT(bodies("PA"), IsEmpty());
}

struct SensorControllerAuthentication : ControllerFixture {
    void SetUp() override {
        ControllerFixture::SetUp();
        emulator::EmulatorAes128::Block key{};
        std::copy(kSensorControllerTestKey.begin(), kSensorControllerTestKey.end(), key.begin());
        // Set up before the new controller connects, so that the emulator can answer the password
        // step further down.
        auth = std::make_unique<emulator::EmulatorBluetoothAuth>(sensor, key, "pw");
        // A controller whose password step knows the same key.
        QCoro::waitFor(controller->disconnect());
        SensorController::Options options;
        options.tcpPort = sensor.port();
        options.bleKeySource = [] {
            return std::optional<BluetoothPasswordKey>(BluetoothPasswordKey(kSensorControllerTestKey));
        };
        // make_unique builds the new controller before the assignment destroys the old one, which
        // is why the old one is disconnected first.
        controller = std::make_unique<SensorController>(std::move(options));
        ASSERT_TRUE(QCoro::waitFor(controller->connect("127.0.0.1", CommType::ethernet)));
        ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
        ASSERT_TRUE(QCoro::waitFor(controller->authenticateBluetooth("pw")));
        // Removes the PA lines of the password step above; the tests count PA exactly.
        sensor.clearReceivedLines();
    }
    // As a member of the derived fixture it is destroyed before the base fixture's members,
    // including the sensor it works on.
    std::unique_ptr<emulator::EmulatorBluetoothAuth> auth;
};

TEST_F(SensorControllerAuthentication, UnauthenticatedReplyRunsThePasswordStepAndRepeats) {
    auth->requireAuthentication({"CW"});
    // SetUp has already authenticated, so that state is dropped here. The first CW is then
    // refused, one PA follows and the second CW succeeds.
    auth->reset();
    EXPECT_TRUE(QCoro::waitFor(controller->writeParameter({"meas_mode", "1"})));
    EXPECT_EQ(bodies("CW").size(), 2u);
    EXPECT_EQ(bodies("PA").size(), 1u);
    EXPECT_TRUE(auth->authenticated());
}

TEST_F(SensorControllerAuthentication, ReauthenticationIsBounded) {
    // A sensor that takes the password but keeps answering "33".
    emulator::Fault unauthenticated;
    unauthenticated.status = "33";
    sensor.setFault("CW", unauthenticated);
    std::vector<std::string> statuses;
    EXPECT_FALSE(QCoro::waitFor(
        controller->writeParameter({"meas_mode", "1"}, [&](const std::string& s) { statuses.push_back(s); })));
    EXPECT_THAT(statuses, ElementsAre(""));
    // The first request plus one repeat after each password step: a limit of 2 would give three CW
    // and two PA.
    EXPECT_EQ(bodies("CW").size(), 1u + SensorController::kMaxReauthentications);
    EXPECT_EQ(bodies("PA").size(), static_cast<std::size_t>(SensorController::kMaxReauthentications));
}

TEST_F(SensorControllerAuthentication, FailingPasswordStepEndsTheRequest) {
    emulator::Fault unauthenticated;
    unauthenticated.status = "33";
    sensor.setFault("CW", unauthenticated);
    emulator::Fault rejected;
    rejected.status = "31";
    sensor.setFault("PA", rejected);
    EXPECT_FALSE(QCoro::waitFor(controller->writeParameter({"meas_mode", "1"})));
    EXPECT_EQ(bodies("CW").size(), 1u);
    // This limit counts the tries within one password step, unlike kMaxReauthentications, which
    // counts the steps. Since the step fails, CW is not sent a second time.
    EXPECT_EQ(bodies("PA").size(), static_cast<std::size_t>(SensorController::kPasswordStepAttempts));
}
