// The measurement monitoring task on a real stream from the loopback sensor:
// its poll limit, checksum errors, error statuses after the first reply, the
// stalled-timestamp and area-0 flag, one loop at a time, and stopping.
#include "ControllerTestFixture.h"

#include <QElapsedTimer>

using namespace qor;
using namespace qor::testing_support;
using ::testing::ElementsAre;

namespace {

QCoro::Task<std::string> errorOfSecondRun(MeasurementMonitoringTask& task) {
    try {
        co_await task.run("#GT", 500);
    } catch (const std::logic_error& e) {
        co_return e.what();
    }
    co_return "no error";
}

}  // namespace

struct MonitoringTask : ControllerFixture {
    void SetUp() override {
        ControllerFixture::SetUp();
        controller->addMeasurementTimeoutHandler([this] { ++timeouts; });
        controller->addReceiveErrorStatus([this] { ++receiveErrors; });
        scanSubscription = controller->measurementNotifier().listen([this] { ++scansStored; });
    }
    MeasurementMonitoringTask& task() { return controller->measurementMonitoringTask(); }
    bool unknownFlag() { return controller->measurementNotifier().areaStateUnknown().value(); }

    // One scan reply written by the test; returns once the task has taken it
    // and waits for the next one.
    void pushScan() {
        const int before = scansStored;
        sensor.sendUnsolicited(scans->nextScanText("GT"));
        ASSERT_TRUE(waitUntil([&] { return scansStored > before; }));
        ASSERT_TRUE(waitUntil([&] {
            const auto& flags = controller->responseHandler().waitingFlags();
            return !flags.empty() && flags.front().receiveStatus == ReceiveStatusType::unreceived;
        }));
    }

    Subscription scanSubscription;
    int scansStored = 0;
    int timeouts = 0;
    int receiveErrors = 0;
};

TEST_F(MonitoringTask, SecondRunIsRefusedAndTheFirstGoesOn) {
    auto first = task().run("#GT", 500);
    ASSERT_TRUE(task().isRunning);
    EXPECT_EQ(QCoro::waitFor(errorOfSecondRun(task())), "Multiple execution of tasks is prohibited.");
    EXPECT_TRUE(task().isRunning);
    pushScan();
    EXPECT_EQ(controller->measurementNotifier().value().timestamp, 1);
    EXPECT_TRUE(QCoro::waitFor(task().stop()));
    EXPECT_FALSE(task().isRunning);
    EXPECT_TRUE(controller->responseHandler().waitingFlags().empty());
}

TEST_F(MonitoringTask, NoScanForThePollLimitIsATimeout) {
    QElapsedTimer clock;
    clock.start();
    auto run = task().run("#GT", 20);
    ASSERT_TRUE(waitUntil([this] { return timeouts > 0; }));
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_EQ(timeouts, 1);
    EXPECT_FALSE(task().isRunning);
    EXPECT_TRUE(controller->responseHandler().waitingFlags().empty());
}

TEST_F(MonitoringTask, ScansKeepItAliveAndAChecksumErrorEndsIt) {
    {
        auto run = task().run("#GT", 30);
        for (int i = 0; i < 8; ++i) {
            sensor.sendUnsolicited(scans->nextScanText("GT"));
            settle(100);  // a third of the poll limit between scans
        }
        EXPECT_EQ(timeouts, 0);
        EXPECT_TRUE(task().isRunning);
        EXPECT_TRUE(QCoro::waitFor(task().stop()));
    }
    // With a poll limit of 5 s, only the checksum error can end it this soon.
    QElapsedTimer clock;
    clock.start();
    auto run = task().run("#GT", 500);
    scans->sendCorruptScan();
    ASSERT_TRUE(waitUntil([this] { return timeouts > 0; }));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(task().isRunning);
}

TEST_F(MonitoringTask, ErrorStatusesAfterTheFirstReplyAreReported) {
    scans->statusOf = [](int index) { return std::string(index < 2 ? "01" : "00"); };
    auto run = task().run("#GT", 500);
    for (int i = 0; i < 4; ++i) pushScan();
    EXPECT_EQ(receiveErrors, 1);
    EXPECT_TRUE(QCoro::waitFor(task().stop()));
}

TEST_F(MonitoringTask, RepeatedTimestampRaisesTheFlagAtTheSeventhRepeat) {
    scans->timestampOf = [](int index) { return std::int64_t{index < 8 ? 5 : 6}; };
    auto run = task().run("#GT", 500);
    std::vector<bool> flags;
    for (int i = 0; i < 9; ++i) {
        pushScan();
        flags.push_back(unknownFlag());
    }
    EXPECT_THAT(flags, ElementsAre(false, false, false, false, false, false, false, true, false));
    EXPECT_TRUE(QCoro::waitFor(task().stop()));
}

TEST_F(MonitoringTask, AreaZeroOnASensorWithInputsRaisesTheFlag) {
    ASSERT_GE(controller->_info()->maxInputs(), 1);
    scans->areaNumberOf = [](int) { return 0; };
    auto run = task().run("#GT", 500);
    pushScan();
    EXPECT_TRUE(unknownFlag());
    EXPECT_TRUE(QCoro::waitFor(task().stop()));
}

TEST_F(MonitoringTask, StopWhileIdleAnswersAtTheFirstCheck) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QCoro::waitFor(task().stop()));
    EXPECT_GE(clock.elapsed(), 9);
    EXPECT_LT(clock.elapsed(), 500);
}

// The program may end while the sensor still measures: the loop then waits on a timer that no
// event loop will fire again. Destroying the task ends the loop, so its frame is freed.
TEST_F(MonitoringTask, DestroyedWhileTheLoopWaitsTheLoopEnds) {
    auto run = task().run("#GT", 500);
    pushScan();
    ASSERT_TRUE(task().isRunning);
    ASSERT_FALSE(run.isReady());
    controller.reset();
    EXPECT_TRUE(run.isReady());
}
