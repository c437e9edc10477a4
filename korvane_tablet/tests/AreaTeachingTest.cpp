// Teaching from the live scan of the loopback sensor: a straight wall in front of the sensor,
// taught by each method and merge, compared with the outline worked out by hand; the undo step a
// teaching run leaves; and the state arithmetic at odd motor speeds.
#include "support/ServiceFixture.h"

#include <cmath>
#include <numbers>

#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/AreaTeaching.h"
#include "Page/Main/ContentView/EditorMode/AreaTeachingController.h"
#include "Page/Main/ContentView/EditorMode/AreaTeachingNotifier.h"
#include "Page/Main/ContentView/EditorMode/AreaTeachingOperation.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "Page/Main/Dialog/TeachingSettingsNotifier.h"
#include "Dialog/SettingsDialog.h"

#include <QPushButton>
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "support/AreaEditorTestServices.h"

namespace app::test {
namespace {

// The sensor is set up for round figures: 360 steps a turn (one degree a step), the front at
// step 4, nine steps a scan, so step i looks (i - 4) degrees left of straight ahead.
struct AreaTeachingTest : ServiceFixture {
    void configureSensor() override {
        sensor.model().setInformation("num_steps", "1", "360");
        sensor.model().setInformation("front_step", "1", "4");
        sensor.model().setInformation("first_step", "1", "0");
        sensor.model().setInformation("last_step", "1", "270");
        sensor.model().setInformation("max_areas", "1", "4");
        scans->steps = 9;
        scans->periodMs = 20;
        // A wall across the front at wallAt(scan index) millimetres.
        scans->echoOf = [this](int index, int step) {
            const double degrees = (step - 4) * std::numbers::pi / 180.0;
            return std::pair<int, int>{static_cast<int>(std::lround(wallAt(index) / std::cos(degrees))), 256};
        };
    }

    void SetUp() override {
        ServiceFixture::SetUp();
        model.connectHost(history);
        services.service = service.get();
        services.slotCount = 4;
        model.bindServices(&services);
        const auto info = service->currentInformation();
        model.initialize(info->areaMaxRange(), false, 4, 3, 1);
        // Area 1, region 0: a triangle the user drew before teaching.
        qor::LayerRecord layer = model.editData(1, 0);
        layer.setRegion(0, std::make_shared<qor::RegionPolygonRecord>(
                               qor::RegionRecord(0), std::vector<qor::IntPoint>{{0, 0}, {-800, 900}, {800, 900}}));
        model.updateEditLayer(1, 0, layer);
        services.page.setCurrentAreaId(1);
        services.page.setCurrentLayerId(0);
        services.page.setCurrentRegionId(0);
        services.page.teachingArea = {qor::Offset{-1000, 500}, qor::Offset{1000, 500}, qor::Offset{1000, 3000},
                                      qor::Offset{-1000, 3000}};
    }

    void TearDown() override {
        listening.reset();
        ServiceFixture::TearDown();
    }

    // Starts teaching with the settings, streams, and stops the stream once `taught` scans of the
    // layer have been seen.
    void teachScans(const AreaTeaching::Settings& settings, int seen) {
        ASSERT_TRUE(AreaTeachingOperation::setTeachingSettings(model, state, true, settings));
        ASSERT_TRUE(services.page.isTeaching());
        AreaTeaching teaching(state, model);
        listening = service->measurementNotifier().listen([this, teaching, seen]() mutable {
            if (!services.page.isTeaching() || state.scanCount >= seen) return;
            teaching.teach(service->measurementNotifier().value());
            if (state.scanCount >= seen) scans->paused = true;
        });
        ASSERT_TRUE(QCoro::waitFor(service->startAcquisition()));
        ASSERT_TRUE(waitUntil([&] { return state.scanCount >= seen; }));
    }

    std::vector<qor::IntPoint> taughtVertices() const {
        auto region = std::dynamic_pointer_cast<const qor::RegionPolygonRecord>(model.editData(1, 0)[0]);
        return region ? region->vertices() : std::vector<qor::IntPoint>{};
    }

    // Every vertex of the nine rays lies on a wall at y (within rounding), left to right as the
    // steps run, and the outline closes at the sensor.
    void expectWallAt(double y) const {
        const std::vector<qor::IntPoint> vertices = taughtVertices();
        ASSERT_EQ(vertices.size(), 10u);
        for (int i = 0; i < 9; ++i) {
            const double expectedX = -y * std::tan((i - 4) * std::numbers::pi / 180.0);
            EXPECT_NEAR(vertices[i].y, y, 2.0) << "ray " << i;
            EXPECT_NEAR(vertices[i].x, expectedX, 3.0) << "ray " << i;
        }
        EXPECT_EQ(vertices[4], (qor::IntPoint{0, static_cast<int>(y)}));
        EXPECT_EQ(vertices.back(), (qor::IntPoint{0, 0}));
    }

    std::function<int(int)> wallAt = [](int) { return 2000; };
    LayerDrawRecordNotifier model;
    HistoryChannelHost<qor::LayerRecord> history;
    AreaEditorTestServices services;
    AreaTeachingNotifier state;
    qor::Subscription listening;
};

// A wall at 2 m moved 500 mm nearer by each method: the fixed offset takes 500 mm off every ray,
// 25 % of 2 m is 500 mm, and an erosion disc of 500 mm about the wall points leaves its envelope
// 500 mm in front of the wall.
TEST_F(AreaTeachingTest, EveryMethodBringsAWallAtTwoMetresToOneAndAHalf) {
    struct Case {
        const char* method;
        double value;
    };
    for (const Case c : {Case{"fixedOffset", 500}, Case{"percentOffset", 25}, Case{"erosion", 500}}) {
        SCOPED_TRACE(c.method);
        state.reset();
        scans->paused = false;
        teachScans({.methodName = c.method, .methodValue = c.value, .mergeName = "average"}, 1);
        expectWallAt(1500);
        AreaTeachingOperation::finishTeaching(model, state);
        listening.reset();
        QCoro::waitFor(service->stopAcquisition());
    }
}

// Scans 1 and 5 are taught at 2400 rpm. The wall stands at 2 m for scans 1 to 4 and at 1.6 m
// from scan 5 on: the average merge gives 1.8 m, the minimum merge 1.6 m.
TEST_F(AreaTeachingTest, MergesCombineTheTaughtScans) {
    wallAt = [](int index) { return index < 4 ? 2000 : 1600; };
    teachScans({.methodName = "fixedOffset", .methodValue = 0, .mergeName = "average"}, 5);
    EXPECT_EQ(state.teachPerScan, 4);
    EXPECT_EQ(state.averagingWindow, 40);
    EXPECT_EQ(state.scanHistory.size(), 2u);
    expectWallAt(1800);
}

TEST_F(AreaTeachingTest, MinimumMergeKeepsTheNearestWall) {
    wallAt = [](int index) { return index < 4 ? 1600 : 2000; };
    teachScans({.methodName = "fixedOffset", .methodValue = 0, .mergeName = "minimum"}, 5);
    EXPECT_EQ(state.firstStep, -59);
    EXPECT_EQ(state.lastStep, 67);
    expectWallAt(1600);
}

// A run of teaching is one undo step back to the region drawn before it, and a dialog answered
// with anything but Start leaves the last real edit and its undo step alone.
TEST_F(AreaTeachingTest, ARunIsOneUndoStepAndACancelledDialogKeepsTheLastEdit) {
    const qor::LayerRecord drawn = model.editData(1, 0).clone();
    const int slot = model.slotOf(1, 0);
    ASSERT_EQ(history.undoDepth(slot), 1);

    services.page.setIsInTeachingSetting(true);
    EXPECT_FALSE(AreaTeachingOperation::setTeachingSettings(model, state, false, {}));
    EXPECT_FALSE(services.page.isInTeachingSetting());
    EXPECT_TRUE(model.editData(1, 0).equals(drawn));
    EXPECT_EQ(history.undoDepth(slot), 1);

    teachScans({.methodName = "percentOffset", .methodValue = 25, .mergeName = "average"}, 9);
    EXPECT_EQ(history.undoDepth(slot), 1);  // nothing recorded while teaching runs
    AreaTeachingOperation::finishTeaching(model, state);
    EXPECT_FALSE(services.page.isTeaching());
    EXPECT_EQ(state.scanCount, 0);
    EXPECT_EQ(history.undoDepth(slot), 2);
    expectWallAt(1500);
    model.undo(1, 0);
    EXPECT_TRUE(model.editData(1, 0).equals(drawn));
}

// Start in the settings dialog stores the choice and teaching runs with it.
TEST_F(AreaTeachingTest, StartInTheDialogBeginsTeachingWithTheStoredChoice) {
    ASSERT_TRUE(QCoro::waitFor(preferences->teachingMethodName().setValue(QStringLiteral("fixedOffset"))));
    ASSERT_TRUE(QCoro::waitFor(preferences->teachingMethodValue().setValue(500)));
    auto settings = std::make_shared<TeachingSettingsNotifier>();
    auto task = AreaTeachingOperation::startTeaching(screen.get(), model, state, settings, *preferences, false);
    inputs::SettingsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = screen->window()->findChild<inputs::SettingsDialog*>(QStringLiteral("teachingSettings"));
        return dialog && dialog->isVisible();
    }));
    dialog->okButton()->click();
    EXPECT_TRUE(QCoro::waitFor(task));
    EXPECT_TRUE(services.page.isTeaching());
    EXPECT_EQ(state.method, TeachingMethod::fixedOffset);
    EXPECT_EQ(state.methodValue, 500);
}

// The whole run as the user drives it: "Teaching" resumes the paused acquisition and shows the
// range trace, the action bar's confirm button opens the dialog, the live scans are taught until
// Finish (one undo step), and after it the scans no longer change the region. A later run ended by
// Cancel keeps what it taught as one more undo step, and the earlier edit stays reachable.
TEST_F(AreaTeachingTest, TheControllerTeachesTheLiveScanFromTheActionBar) {
    ASSERT_TRUE(QCoro::waitFor(preferences->teachingMethodName().setValue(QStringLiteral("fixedOffset"))));
    ASSERT_TRUE(QCoro::waitFor(preferences->teachingMethodValue().setValue(500)));
    ASSERT_TRUE(QCoro::waitFor(preferences->teachingMergeName().setValue(QStringLiteral("minimum"))));
    bool pausing = true;
    bool range = false;
    AreaTeachingController::Hooks hooks;
    hooks.isPausing = [&] { return pausing; };
    hooks.setIsPausing = [&](bool value) { pausing = value; };
    hooks.showsRange = [&] { return range; };
    hooks.showRange = [&]() -> QCoro::Task<> {
        range = true;
        co_return;
    };
    AreaTeachingController controller(model, *service, *preferences, hooks);
    const int slot = model.slotOf(1, 0);

    ASSERT_TRUE(QCoro::waitFor(controller.setTeachingArea()));
    EXPECT_FALSE(pausing);
    EXPECT_TRUE(range);
    EXPECT_TRUE(services.page.isInTeachingSetting());
    EXPECT_EQ(controller.state().scanCount, 0);  // nothing taught while the corners are placed

    const ActionBarActions actions = controller.actions(screen.get());
    actions.startTeaching();
    inputs::SettingsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = screen->window()->findChild<inputs::SettingsDialog*>(QStringLiteral("teachingSettings"));
        return dialog && dialog->isVisible();
    }));
    dialog->okButton()->click();
    ASSERT_TRUE(waitUntil([&] { return services.page.isTeaching(); }));
    EXPECT_FALSE(services.page.isInTeachingSetting());
    ASSERT_TRUE(waitUntil([&] { return controller.state().scanCount >= 6; }));
    expectWallAt(1500);
    EXPECT_EQ(history.undoDepth(slot), 1);

    actions.finishTeaching();
    EXPECT_FALSE(services.page.isTeaching());
    EXPECT_EQ(history.undoDepth(slot), 2);
    const qor::LayerRecord finished = model.editData(1, 0).clone();
    wallAt = [](int) { return 1000; };
    settle(100);
    EXPECT_EQ(controller.state().scanCount, 0);
    EXPECT_TRUE(model.editData(1, 0).equals(finished));

    // A second run, cancelled: what it taught stays and is one undo step back to the first run.
    ASSERT_TRUE(QCoro::waitFor(preferences->teachingMethodValue().setValue(0)));
    ASSERT_TRUE(QCoro::waitFor(controller.setTeachingArea()));
    const AreaTeaching::Settings settings =
        QCoro::waitFor(AreaTeachingOperation::readSettings(*preferences, false));
    ASSERT_TRUE(AreaTeachingOperation::setTeachingSettings(model, controller.state(), true, settings));
    ASSERT_TRUE(waitUntil([&] { return controller.state().scanCount >= 2; }));
    actions.cancelTeaching();
    EXPECT_FALSE(services.page.isTeachingInProgress());
    expectWallAt(1000);
    EXPECT_GE(controller.state().scanCount, 2);  // cancel keeps the run's count and history
    EXPECT_EQ(history.undoDepth(slot), 3);
    model.undo(1, 0);
    EXPECT_TRUE(model.editData(1, 0).equals(finished));
}

// A lost connection ends the corner placing and a running teaching.
TEST_F(AreaTeachingTest, ALostConnectionEndsTeaching) {
    AreaTeachingController controller(model, *service, *preferences, {});
    services.page.setIsInTeachingSetting(true);
    controller.onConnectionLost();
    EXPECT_FALSE(services.page.isTeachingInProgress());
    ASSERT_TRUE(AreaTeachingOperation::setTeachingSettings(model, controller.state(), true,
                                                           {.methodName = "fixedOffset", .mergeName = "average"}));
    controller.state().scanCount = 3;
    controller.onConnectionLost();
    EXPECT_FALSE(services.page.isTeaching());
    EXPECT_EQ(controller.state().scanCount, 0);
}

// Points nearer than the minimum range are dropped: a 100 % offset takes the whole wall to the
// sensor, and a scan without echoes yields the sensor origin alone.
TEST_F(AreaTeachingTest, PointsAtTheSensorAreDroppedAndAnEmptyScanLeavesTheOrigin) {
    teachScans({.methodName = "percentOffset", .methodValue = 100, .mergeName = "average"}, 1);
    EXPECT_EQ(taughtVertices(), (std::vector<qor::IntPoint>{{0, 0}}));

    AreaTeaching teaching(state, model);
    state.scanHistory.clear();
    state.scanCount = 0;
    teaching.teach(qor::MeasurementData{.type = qor::MeasurementType::distance});
    EXPECT_EQ(taughtVertices(), (std::vector<qor::IntPoint>{{0, 0}}));
}

// The pace of teaching at odd motor speeds: slow motors teach every scan instead of none or of a
// division by zero, stopped or impossible speeds leave the state as it was.
TEST(AreaTeachingNotifierTest, PaceHoldsAtOddMotorSpeeds) {
    struct Case {
        int motorSpeed;
        int n;
        bool everyScan;
    };
    for (const Case c : {Case{2400, 4, false}, Case{600, 1, true}, Case{100, 1, true}, Case{0, 7, false},
                         Case{-5, 7, false}}) {
        AreaTeachingNotifier state;
        state.teachPerScan = 7;
        state.setTeachPerScan(c.motorSpeed);
        EXPECT_EQ(state.teachPerScan, c.n) << c.motorSpeed;
        state.scanCount = 2;
        EXPECT_EQ(state.isTaughtScan(), c.everyScan) << c.motorSpeed;
    }
    AreaTeachingNotifier state;
    state.setAveragingWindowSize(0);
    EXPECT_EQ(state.averagingWindow, 20);
    state.setAveragingWindowSize(5000);
    EXPECT_EQ(state.averagingWindow, 1);
    state.setAveragingWindowSize(25);
    EXPECT_EQ(state.averagingWindow, 40);
}

TEST(AreaTeachingNotifierTest, StepRangeOfTheCorners) {
    const double degree = std::numbers::pi / 180.0;
    const std::vector<qor::Offset> corners{{-1000, 500}, {1000, 500}, {1000, 3000}, {-1000, 3000}};
    EXPECT_EQ(AreaTeaching::stepRange(corners, 4, degree), (std::pair<int, int>{-59, 67}));
    EXPECT_EQ(AreaTeaching::stepRange(corners, 4, 0.0), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(AreaTeaching::stepRange({qor::Offset{}}, 4, degree), (std::pair<int, int>{0, 0}));
}

}  // namespace
}  // namespace app::test
