// Continuous measurement over TCP and the single-shot loop against the
// loopback sensor: start texts per sensor and type, the poll limit, stopping,
// and the single-shot time-out.
#include "ControllerTestFixture.h"

using namespace qor;
using namespace qor::testing_support;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Both numbers travel as text, with the parameter type beside them telling the controller how to
// read them.
std::vector<InformationRecord> speedRecords(const std::string& speed, const std::string& skip) {
    return {{"motor_speed", ParameterType::unsignedDecimal, speed},
            {"scan_skip_count", ParameterType::unsignedDecimal, skip}};
}

}  // namespace

struct MeasurementAcquisition : ControllerFixture {};

// The expected limits fit a base of 500 polls on Ethernet, or 1000 on Bluetooth, plus the time of
// the skipped scans in units of 10 ms. At speed 1200 a scan takes 50 ms, so a skip count of 4 adds
// 50 * 4 / 10 = 20 and gives 520. At 70000 the period is held at 1 ms, and ten skipped scans add
// 1.
TEST_F(MeasurementAcquisition, PollLimitFollowsTheScanPeriod) {
    struct Case { const char* speed; const char* skip; CommType link; int limit; };
    const Case cases[] = {
        {"2400", "0", CommType::ethernet, 500}, {"2400", "0", CommType::bluetooth, 1000},
        {"1200", "4", CommType::ethernet, 520}, {"0", "4", CommType::ethernet, 510},
        {"70000", "10", CommType::ethernet, 501},
    };
    // The controller is shared by all cases, so each round sets both the records and the link
    // before it asks for the limit.
    for (const auto& c : cases) {
        controller->informationNotifier().update(speedRecords(c.speed, c.skip));
        controller->setCommType(c.link);
        EXPECT_EQ(controller->_calcMeasurementMaxCount(), c.limit) << c.speed << " " << c.skip;
    }
    controller->setCommType(CommType::ethernet);
    // The period is the 60000 ms of a minute divided by the speed: 60000 / 2400 = 25.
    EXPECT_EQ(SensorController::scanPeriodMs(2400), 25);
    EXPECT_EQ(SensorController::scanPeriodMs(1200), 50);
    // A speed of zero or below cannot be divided by, so it gives 25 ms, the same period as 2400.
    EXPECT_EQ(SensorController::scanPeriodMs(0), 25);
    EXPECT_EQ(SensorController::scanPeriodMs(-3), 25);
    // 60000 / 60001 is 0 in whole numbers; the result is raised to 1 so that the period never
    // vanishes.
    EXPECT_EQ(SensorController::scanPeriodMs(60001), 1);
}

TEST_F(MeasurementAcquisition, StreamRunsUntilStopped) {
    std::vector<std::int64_t> timestamps;
    // The listener appends to timestamps by reference, so the vector is declared first and
    // outlives the subscription.
    auto sub = controller->measurementNotifier().listen(
        [&] { timestamps.push_back(controller->measurementNotifier().value().timestamp); });
    ASSERT_TRUE(QCoro::waitFor(controller->startAcquisition(MeasurementType::distanceIntensity, true)));
    EXPECT_THAT(bodies("GT"), ElementsAre("1"));
    EXPECT_TRUE(controller->measurementMonitoringTask().isRunning);
    // Several scans are awaited because one alone would not show that the monitor waits again
    // after a reply.
    ASSERT_TRUE(waitUntil([&] { return timestamps.size() >= 5; }));
    EXPECT_TRUE(std::is_sorted(timestamps.begin(), timestamps.end()));
    EXPECT_EQ(controller->measurementNotifier().value().intensity.size(), 8u);

    ASSERT_TRUE(QCoro::waitFor(controller->stopAcquisition()));
    EXPECT_EQ(bodies("ST").size(), 1u);
    EXPECT_FALSE(scans->isStreaming());
    // The loop may still be finishing when stopAcquisition returns, so the flag is polled for a
    // while and not read at once.
    ASSERT_TRUE(waitUntil([&] { return !controller->measurementMonitoringTask().isRunning; }, 100));
    // An ended monitor must leave no waiting entry behind in the response handler.
    EXPECT_TRUE(controller->responseHandler().waitingFlags().empty());
}

// With GR silenced and the scan source paused, nothing comes back that could count as an answer to
// the start. The start must then report false and leave the monitor idle.
TEST_F(MeasurementAcquisition, UnacknowledgedStartDoesNotStartTheMonitor) {
    emulator::Fault silent;
    silent.silent = true;
    sensor.setFault("GR", silent);
    scans->paused = true;
    EXPECT_FALSE(QCoro::waitFor(controller->startAcquisition(MeasurementType::distance, true)));
    EXPECT_EQ(bodies("GR").size(), 1u);  // one attempt only
    EXPECT_FALSE(controller->measurementMonitoringTask().isRunning);
}

struct MultiLayerAcquisition : ControllerFixture {
    // This entry is the difference from the plain fixture, and it is what puts the leading c on
    // the start headers below.
    void configureSensor() override { sensor.model().setInformation("supports_multi_layer", "0", "1"); }
};

// The two known types get the multi-layer header, while the unknown type falls back to plain GR
// even on this sensor. The body is 1100 in all three cases.
TEST_F(MultiLayerAcquisition, HeaderFollowsTheTypeAndRequestTheSensor) {
    struct Case { MeasurementType type; const char* header; };
    for (const auto& c : {Case{MeasurementType::distanceIntensity, "cGT"}, Case{MeasurementType::distance, "cGR"},
                          Case{MeasurementType::unknown, "GR"}}) {
        // Without this, a start line from an earlier round could be counted in the exact match
        // below.
        sensor.clearReceivedLines();
        ASSERT_TRUE(QCoro::waitFor(controller->startAcquisition(c.type, false)));
        ASSERT_TRUE(waitUntil([&] { return !bodies(c.header).empty(); }));
        EXPECT_THAT(bodies(c.header), ElementsAre("1100")) << c.header;
        ASSERT_TRUE(QCoro::waitFor(controller->stopAcquisition()));
        // The next round may not start while the monitor still runs, because a second run of the
        // task is refused with an exception.
        ASSERT_TRUE(waitUntil([&] { return !controller->measurementMonitoringTask().isRunning; }, 200));
    }
}

TEST_F(MeasurementAcquisition, SingleShotLoopAsksOneScanAtATime) {
    // The last two arguments become two digits each in the request, so 2 and 1 are sent as 0201.
    ASSERT_TRUE(QCoro::waitFor(controller->startHandshakeAcquisition(MeasurementType::distanceIntensity, 2, 1)));
    ASSERT_TRUE(waitUntil([&] { return scans->singleShots() >= 5; }));
    // A second start only changes the saved values.
    ASSERT_TRUE(QCoro::waitFor(controller->startHandshakeAcquisition(MeasurementType::distance, 1, 0)));
    EXPECT_EQ(controller->handshakeGrouping(), 1);
    // The count is taken after the second start, so the three further shots show that the loop
    // went on past it.
    const int before = scans->singleShots();
    ASSERT_TRUE(waitUntil([&] { return scans->singleShots() >= before + 3; }));

    ASSERT_TRUE(QCoro::waitFor(controller->stopAcquisition()));
    EXPECT_FALSE(controller->isHandshakeRunning());
    // The running loop keeps the type and numbers it began with: all shots are GT with 0201, and
    // the second start's distance type never shows up as GR.
    EXPECT_THAT(bodies("GT"), Each(std::string("0201")));
    EXPECT_THAT(bodies("GR"), IsEmpty());
    // Stopping the single-shot loop sends no ST, unlike stopping a stream.
    EXPECT_THAT(bodies("ST"), IsEmpty());
    const auto sent = bodies("GT").size();
    // The pause gives a late shot time to appear; an unchanged count shows that the loop has
    // really ended.
    settle(50);
    EXPECT_EQ(bodies("GT").size(), sent);
}

TEST_F(MeasurementAcquisition, StatusReadPausesAndResumesTheLoop) {
    ASSERT_TRUE(QCoro::waitFor(controller->startHandshakeAcquisition(MeasurementType::distance, 1, 0)));
    ASSERT_TRUE(waitUntil([&] { return scans->singleShots() >= 2; }));
    ASSERT_TRUE(QCoro::waitFor(controller->loadStatus()));
    EXPECT_TRUE(controller->isHandshakeRunning());
    // Shots made before or during the status read are already in this count, so a rise can come
    // only from a loop that resumed.
    const int before = scans->singleShots();
    ASSERT_TRUE(waitUntil([&] { return scans->singleShots() > before; }));
    ASSERT_TRUE(QCoro::waitFor(controller->stopAcquisition()));
}

TEST_F(MeasurementAcquisition, SilentSingleShotIsATimeout) {
    int timeouts = 0;
    controller->addMeasurementTimeoutHandler([&] { ++timeouts; });
    emulator::Fault silent;
    silent.silent = true;
    sensor.setFault("GT", silent);
    EXPECT_FALSE(QCoro::waitFor(controller->singleShotAcquisition(MeasurementType::distanceIntensity, 1, 0, 5)));
    // An unanswered shot is tried three times with the same text. The handler then runs once for
    // the whole shot, not once per attempt.
    EXPECT_THAT(bodies("GT"), ElementsAre("0100", "0100", "0100"));
    EXPECT_EQ(timeouts, 1);
    // Giving up also leaves a stop request on the monitoring task, although no stream was started
    // here.
    EXPECT_TRUE(controller->measurementMonitoringTask().isStopRequested);
}

TEST_F(MeasurementAcquisition, StopDuringAnUnansweredShotEndsTheLoopWithoutATimeout) {
    int timeouts = 0;
    controller->addMeasurementTimeoutHandler([&] { ++timeouts; });
    emulator::Fault silent;
    silent.silent = true;
    sensor.setFault("GT", silent);
    ASSERT_TRUE(QCoro::waitFor(controller->startHandshakeAcquisition(MeasurementType::distanceIntensity, 1, 0)));
    // Waiting for exactly one request places the stop inside the first attempt, before a retry
    // could be sent.
    ASSERT_TRUE(waitUntil([&] { return bodies("GT").size() == 1; }));
    ASSERT_TRUE(QCoro::waitFor(controller->stopAcquisition()));
    // The shot is given up at once: no further attempt, and the user's stop is no time-out.
    EXPECT_FALSE(controller->isHandshakeRunning());
    EXPECT_EQ(bodies("GT").size(), 1u);
    EXPECT_EQ(timeouts, 0);
    // A handler that ran late would still be caught by the second check.
    settle(50);
    EXPECT_EQ(timeouts, 0);
}

TEST_F(MeasurementAcquisition, ErrorStatusEndsTheLoopQuietly) {
    // Shots 0 and 1 succeed and shot 2 carries status 01, so the loop ends after three shots. The
    // sensor did answer, so this is no time-out.
    scans->statusOf = [](int index) { return std::string(index < 2 ? "00" : "01"); };
    int timeouts = 0;
    controller->addMeasurementTimeoutHandler([&] { ++timeouts; });
    ASSERT_TRUE(QCoro::waitFor(controller->startHandshakeAcquisition(MeasurementType::distanceIntensity, 1, 0)));
    ASSERT_TRUE(waitUntil([&] { return !controller->isHandshakeRunning(); }));
    EXPECT_EQ(scans->singleShots(), 3);
    EXPECT_EQ(timeouts, 0);
}
