// A whole session against the emulator's default sensor of each model: what
// the controller sends from connect to scan gets an answer that fills the
// holders, as the shipped emulator program serves it.
#include "ControllerTestFixture.h"

#include <algorithm>

#include "DefaultSensor.h"

using namespace qor;
using namespace qor::testing_support;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Ge;

namespace {

// Sixteen bytes shared by both ends of the session: SetUp hands them to the emulated device and to
// the controller's key source, so the password check in the test runs with matching keys.
const BluetoothPasswordKey::Bytes kSessionKey = {'s', 'e', 's', 's', 'i', 'o', 'n', 'k',
                                                 'e', 'y', 'f', 'o', 'r', 't', 'e', 's'};

// One row per sensor model. The last field is the number of sensor parameters the emulator's model
// must hold, which differs between the two models.
struct SessionCase {
    emulator::SensorModelKind model;
    const char* productName;
    std::size_t sensorParameters;
};

}  // namespace

// Builds its own session instead of using ControllerFixture, because it needs the complete default
// sensor and a key source that returns a key. SetUp stops once the connection stands, so loading
// the information is part of the test itself.
struct DefaultSensorSession : ::testing::TestWithParam<SessionCase> {
    void SetUp() override {
        // Must come first: the port given to the controller below is read back from the started
        // emulator.
        ASSERT_TRUE(sensor.start(0));
        // One call makes the whole sensor.
        device = &sensor.installDefaultSensor(GetParam().model);
        // The emulator's block and the controller's key bytes are separate types, so the bytes are
        // copied across. The block must be at least as long as the key, since std::copy does not
        // check the destination.
        emulator::EmulatorAes128::Block key{};
        std::copy(kSessionKey.begin(), kSessionKey.end(), key.begin());
        device->enablePassword(key, "pw");
        SensorController::Options options;
        options.tcpPort = sensor.port();
        options.bleKeySource = [] { return std::optional<BluetoothPasswordKey>(BluetoothPasswordKey(kSessionKey)); };
        controller = std::make_unique<SensorController>(std::move(options));
        ASSERT_TRUE(QCoro::waitFor(controller->connect("127.0.0.1", CommType::ethernet)));
    }
    // GoogleTest calls this even after a fatal failure in SetUp, when the controller may not exist
    // yet.
    void TearDown() override {
        if (!controller) return;
        // Ask the monitoring loop to end and wait until neither it nor a handshake is running
        // before disconnecting. The result of the wait is ignored, so after its 3000 ms timeout
        // the teardown carries on regardless.
        controller->measurementMonitoringTask().isStopRequested = true;
        waitUntil([this] {
            return !controller->measurementMonitoringTask().isRunning && !controller->isHandshakeRunning();
        });
        QCoro::waitFor(controller->disconnect());
        controller.reset();
    }

    emulator::SensorEmulator sensor;
    // Points into the sensor, which owns the device, so it must not be used after the sensor is
    // gone.
    emulator::DefaultSensor* device = nullptr;
    std::unique_ptr<SensorController> controller;
};

TEST_P(DefaultSensorSession, ConnectReadAreasAndScan) {
    // Information and status.
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    const auto info = controller->_info();
    EXPECT_EQ(info->productName(), GetParam().productName);
    // With 2880 steps a turn, one step is 0.125 degrees. Steps 0 to 800 give the 801 entries
    // expected of reference layers and scans further down, and step 400 lies in their middle.
    EXPECT_EQ(info->totalSteps(), 2880);
    EXPECT_EQ(info->lastStep(), 800);
    EXPECT_EQ(info->frontStep(), 400);
    EXPECT_EQ(info->maxAreas(), 2);
    EXPECT_TRUE(info->supportsMultiLayer());
    EXPECT_TRUE(QCoro::waitFor(controller->loadStatus()));
    EXPECT_TRUE(QCoro::waitFor(controller->authenticateBluetooth("pw")));
    // A rejected password must not end the session: the calls that follow are still expected to
    // succeed on the same connection.
    EXPECT_FALSE(QCoro::waitFor(controller->authenticateBluetooth("wrong")));

    // Parameter lists and values.
    ASSERT_TRUE(QCoro::waitFor(controller->loadParameterList()));
    std::vector<std::string> names;
    for (const auto& p : sensor.model().sensorParameters) names.push_back(p.name);
    // Each(true) also accepts an empty list, so this count is what proves that there were
    // parameters to read.
    EXPECT_EQ(names.size(), GetParam().sensorParameters);
    const auto read = QCoro::waitFor(collect(controller->readParameters(names, [](const CRResult&) {})));
    EXPECT_THAT(read, Each(true));
    EXPECT_TRUE(QCoro::waitFor(controller->writeParameter({"scan_skip_count", "01"})));
    ASSERT_TRUE(QCoro::waitFor(controller->loadRegionParameterList()));
    EXPECT_EQ(controller->regionParamNotifier().definitions().size(), 4u);
    EXPECT_TRUE(QCoro::waitFor(controller->readRegionParameter(RegionParameterRecord(1, 4))));
    ASSERT_TRUE(QCoro::waitFor(controller->loadReferenceParameterList()));
    EXPECT_TRUE(QCoro::waitFor(controller->readReferenceParameter("tolerance")));
    EXPECT_EQ(controller->referenceParameterNotifier().parameter().getValue("tolerance"),
              std::optional<std::int64_t>(100));

    // Reference layers, one per layer, one entry per measured step.
    const auto layers = QCoro::waitFor(collect(controller->readReferenceAreas({0, 1, 2})));
    EXPECT_THAT(layers, ElementsAre(true, true, true));
    // Fatal on a mismatch, because the next line indexes the first layer.
    ASSERT_EQ(controller->referenceAreaNotifier().length(), 3);
    EXPECT_EQ(controller->referenceAreaNotifier()[0].length(), 801);
    EXPECT_TRUE(QCoro::waitFor(controller->generateReferenceArea()));

    // Areas: two areas of three layers of five regions.
    std::vector<ARResult> areas;
    // The two outputs have different grain: the generator yields one flag per region, 2 x 3 x 5 =
    // 30, while the callback receives one result per layer of an area, 2 x 3 = 6.
    const auto flags = QCoro::waitFor(collect(controller->readAreas([&](const ARResult& r) { areas.push_back(r); })));
    EXPECT_EQ(flags.size(), 30u);
    EXPECT_THAT(flags, Each(true));
    EXPECT_EQ(areas.size(), 6u);
    // Comparing with a filled optional rejects both an empty answer and a false one.
    EXPECT_EQ(QCoro::waitFor(controller->commitArea()), std::optional<bool>(true));
    const auto failed = QCoro::waitFor(controller->checkFailureArea());
    ASSERT_TRUE(failed.has_value());
    // An empty list is the good outcome here, and differs from a missing answer, which the line
    // before rules out.
    EXPECT_TRUE(failed->empty());
    EXPECT_TRUE(QCoro::waitFor(controller->simulation(5, std::nullopt, false)));
    EXPECT_TRUE(QCoro::waitFor(controller->toNoProtectionMode()));
    EXPECT_TRUE(QCoro::waitFor(controller->toProtectionMode()));

    // A stream of room scans: walls within reach on every step, and a person
    // who moves between scans.
    std::vector<MeasurementData> scans;
    // Registered before the acquisition starts so that the first scan is not missed. The same
    // listener later collects the single shots.
    auto sub = controller->measurementNotifier().listen(
        [&] { scans.push_back(controller->measurementNotifier().value()); });
    ASSERT_TRUE(QCoro::waitFor(controller->startAcquisition(MeasurementType::distanceIntensity, true)));
    ASSERT_TRUE(waitUntil([&] { return scans.size() >= 4; }));
    ASSERT_TRUE(QCoro::waitFor(controller->stopAcquisition()));
    // A reference into the vector, taken only after the stream has stopped, as another push_back
    // could move the elements. It is invalid once scans is cleared below.
    const MeasurementData& first = scans.front();
    ASSERT_EQ(first.range.size(), 801u);
    ASSERT_EQ(first.intensity.size(), 801u);
    EXPECT_THAT(std::vector<int>(first.range.begin(), first.range.end()), Each(Ge(200)));
    EXPECT_LE(*std::max_element(first.range.begin(), first.range.end()), 7000);
    // One differing step is enough to show that the scene changed between the first and the last
    // scan.
    EXPECT_NE(std::vector<int>(first.range.begin(), first.range.end()),
              std::vector<int>(scans.back().range.begin(), scans.back().range.end()));
    // The time stamps count microseconds: a stream at 20 scans per second advances them by
    // tens of thousands between the first and the fourth scan.
    EXPECT_GE(scans.back().timestamp - first.timestamp, 30000);

    // Single shots of one layer.
    scans.clear();
    // The last argument, 2, is the layer number the received scan must carry. Waiting for two
    // scans shows that the acquisition goes on after its first shot.
    ASSERT_TRUE(QCoro::waitFor(controller->startHandshakeAcquisition(MeasurementType::distance, 1, 2)));
    ASSERT_TRUE(waitUntil([&] { return scans.size() >= 2; }));
    ASSERT_TRUE(QCoro::waitFor(controller->stopAcquisition()));
    EXPECT_EQ(scans.front().range.size(), 801u);
    EXPECT_EQ(scans.front().layer, 2);
}

INSTANTIATE_TEST_SUITE_P(Models, DefaultSensorSession,
                         ::testing::Values(SessionCase{emulator::SensorModelKind::krx62tbn, "KRX-62TBN", 11},
                                           SessionCase{emulator::SensorModelKind::krx62tbm, "KRX-62TBM", 10}));
