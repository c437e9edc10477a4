// The scan-log player: showing records through the latest-scan holder, playback
// against a controllable clock, pause, jumps and the timestamp search.
#include <gtest/gtest.h>

#include <QCoroTimer>

#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "VntLib/Data/Notifier/MeasurementDataNotifier.h"
#include "support/DialogAnswers.h"
#include "support/ScanLogText.h"

using namespace app;
using namespace std::chrono_literals;

namespace {

// Waits are recorded and take no real time; while `hold` is set a wait does not end
// (only a wait of length `holdOnly` when that is set).
struct FakeClock {
    std::vector<long> waits;
    bool hold = false;
    long holdOnly = 0;

    LogPlayerNotifier::Wait wait() {
        return [this](std::chrono::milliseconds duration) -> QCoro::Task<> {
            const long length = static_cast<long>(duration.count());
            waits.push_back(length);
            do {
                co_await QCoro::sleepFor(1ms);
            } while (hold && (holdOnly == 0 || holdOnly == length));
        };
    }
};

struct Published {
    std::int64_t timestamp;
    int layer;
    int rangeSum;
};

class LogPlayerTest : public testing::Test {
protected:
    void load(const std::vector<ScanLogScan>& scans, int scanCycle = 25) {
        player.setLogFilePath(QStringLiteral("/logs/a.qlx"));
        player.setScanCycle(scanCycle);
        player.setData(LogData(ScanLogText::records(scans)));
        published.clear();
    }
    static std::vector<ScanLogScan> stamps(std::initializer_list<std::int64_t> list) {
        std::vector<ScanLogScan> scans;
        for (auto t : list) scans.push_back({.timestamp = t});
        return scans;
    }
    std::vector<std::int64_t> publishedStamps() const {
        std::vector<std::int64_t> out;
        for (const auto& p : published) out.push_back(p.timestamp);
        return out;
    }

    qor::MeasurementDataNotifier latest;
    int layers = 1;
    FakeClock clock;
    LogPlayerNotifier player{latest, [this] { return layers; }, clock.wait()};
    std::vector<Published> published;
    qor::Subscription onScan = latest.listen([this] {
        int sum = 0;
        for (int v : latest.range()) sum += v;
        published.push_back({latest.value().timestamp, latest.value().layer, sum});
    });
    std::vector<int> scrolls;
    qor::Subscription onScroll = player.listenTableScroll([this](int row) { scrolls.push_back(row); });
};

}  // namespace

TEST_F(LogPlayerTest, PlaybackWaitsTheRecordedGapsThenReturnsToReady) {
    load(stamps({1000, 1025, 1075}));
    player.updateLog(0);
    published.clear();
    scrolls.clear();
    QCoro::waitFor(player.play());
    EXPECT_EQ(clock.waits, (std::vector<long>{25, 50}));
    EXPECT_EQ(publishedStamps(), (std::vector<std::int64_t>{1025, 1075}));
    EXPECT_EQ(player.state(), LogPlayerState::ready);
    EXPECT_EQ(player.currentIndex(), 2);
    EXPECT_EQ(scrolls, (std::vector<int>{2}));  // once, when playback stops
}

TEST_F(LogPlayerTest, GapsAreCappedSlicedAndNeverNegativeAndAZeroCycleDoesNotSpin) {
    // An hour's gap, a falling timestamp (counter wrapped), then equal stamps.
    load(stamps({0, 3'600'000, 3'600'000 + 250, 10, 10}), 0);
    player.updateLog(0);
    QCoro::waitFor(player.play());
    std::vector<long> expected(10, 100);                   // the hour played as 1 s in 100 ms slices
    expected.insert(expected.end(), {100, 100, 50, 0, 0});  // 250 ms, then no wait twice
    EXPECT_EQ(clock.waits, expected);
    EXPECT_EQ(player.currentIndex(), 4);

    // With cycle 0 a pause polls at the default cycle, not at 0 ms.
    clock.waits.clear();
    player.returnToStart();
    clock.hold = true;
    auto playing = player.play();
    ASSERT_TRUE(spinUntil([&] { return !clock.waits.empty(); }));
    auto pausing = player.pause();
    ASSERT_TRUE(spinUntil([&] { return clock.waits.size() >= 2; }));
    clock.hold = false;
    QCoro::waitFor(std::move(pausing));
    QCoro::waitFor(std::move(playing));
    for (std::size_t i = 1; i < clock.waits.size(); ++i) EXPECT_GT(clock.waits[i], 0);
}

TEST_F(LogPlayerTest, PauseEndsPlaybackAfterTheWaitUnderWayAndAtOnceWhenNotPlaying) {
    load(stamps({0, 40, 80, 120}));
    QCoro::waitFor(player.pause());
    EXPECT_FALSE(player.stopRequested());

    player.updateLog(0);
    clock.hold = true;
    auto playing = player.play();
    ASSERT_TRUE(spinUntil([&] { return clock.waits.size() == 1; }));
    EXPECT_EQ(player.state(), LogPlayerState::playing);
    auto pausing = player.pause();
    EXPECT_TRUE(player.stopRequested());
    clock.hold = false;
    QCoro::waitFor(std::move(pausing));
    QCoro::waitFor(std::move(playing));
    EXPECT_EQ(player.state(), LogPlayerState::ready);
    EXPECT_FALSE(player.stopRequested());
    EXPECT_EQ(player.currentIndex(), 1);  // the record after the wait under way
}

// Play pressed as soon as the player shows ready again, before the pause has ended its
// own wait, plays on.
TEST_F(LogPlayerTest, PlayRightAfterTheStopIsNotEndedByThatPause) {
    load(stamps({0, 40, 80, 120, 160}));
    player.updateLog(0);
    clock.hold = true;
    auto playing = player.play();
    ASSERT_TRUE(spinUntil([&] { return clock.waits.size() == 1; }));
    clock.holdOnly = 25;  // the pause's polls (the log's cycle) go on waiting
    auto pausing = player.pause();
    QCoro::waitFor(std::move(playing));
    ASSERT_EQ(player.state(), LogPlayerState::ready);
    auto again = player.play();
    EXPECT_EQ(player.state(), LogPlayerState::playing);
    clock.hold = false;
    QCoro::waitFor(std::move(pausing));
    QCoro::waitFor(std::move(again));
    EXPECT_EQ(player.currentIndex(), 4);  // played to the end
}

TEST_F(LogPlayerTest, PlayAtTheLastRecordStartsAgainAndOnlyFromReady) {
    load(stamps({0, 10}));
    player.goToEnd();
    published.clear();
    QCoro::waitFor(player.play());
    EXPECT_EQ(publishedStamps(), (std::vector<std::int64_t>{0, 10}));

    player.initialize();
    QCoro::waitFor(player.play());
    EXPECT_EQ(player.state(), LogPlayerState::notLoaded);
}

TEST_F(LogPlayerTest, JumpsToOutputChanges) {
    std::vector<ScanLogScan> scans;
    for (int d : {1, 1, 2, 2, 2}) scans.push_back({.timestamp = 10 * (int)scans.size(), .detection = d});
    load(scans);
    struct Case {
        int from;
        bool next;
        int to;
    };
    for (const Case c : {Case{4, false, 1}, Case{0, true, 2}, Case{2, true, 4}, Case{1, false, 0}, Case{4, true, 4}}) {
        player.updateLog(c.from);
        QCoro::waitFor(c.next ? player.jumpToNextOutputChange() : player.jumpToPreviousOutputChange());
        EXPECT_EQ(player.currentIndex(), c.to) << c.from << (c.next ? " next" : " previous");
    }
}

TEST_F(LogPlayerTest, AJumpWhilePlayingPausesThenShowsTheTarget) {
    std::vector<ScanLogScan> scans;
    for (int d : {1, 1, 1, 1, 2}) scans.push_back({.timestamp = 10 * (int)scans.size(), .detection = d});
    load(scans);
    player.updateLog(0);
    clock.hold = true;
    auto playing = player.play();
    ASSERT_TRUE(spinUntil([&] { return !clock.waits.empty(); }));
    auto jumping = player.jumpToNextOutputChange();
    clock.hold = false;
    QCoro::waitFor(std::move(jumping));
    QCoro::waitFor(std::move(playing));
    EXPECT_EQ(player.state(), LogPlayerState::ready);
    EXPECT_EQ(player.currentIndex(), 4);
    EXPECT_EQ(published.back().timestamp, 40);
}

TEST_F(LogPlayerTest, OtherLayersArePublishedFirstWithFillersForLayersNotYetSeen) {
    layers = 3;
    load({{.timestamp = 1, .layer = 0}, {.timestamp = 2, .layer = 2}, {.timestamp = 3, .layer = 0}});
    player.updateLog(2);
    ASSERT_EQ(published.size(), 3u);
    // Filler of layer 1 (zero ranges), the latest earlier scan of layer 2, the shown record last.
    EXPECT_EQ(published[0].layer, 1);
    EXPECT_EQ(published[0].rangeSum, 0);
    EXPECT_EQ(latest.value().type, qor::MeasurementType::distanceIntensity);
    EXPECT_EQ(published[1].timestamp, 2);
    EXPECT_EQ(published[2].timestamp, 3);
    EXPECT_EQ(published[2].rangeSum, 6000);

    published.clear();
    player.updateLog(3);  // out of range
    player.updateLog(-1);
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(player.currentIndex(), 2);
}

TEST_F(LogPlayerTest, ClosestTimestampSearchInBothBranches) {
    struct Case {
        std::vector<std::int64_t> stamps;
        std::int64_t t;
        int index;
    };
    const std::vector<Case> cases{
        {{100, 200, 300}, 150, 0},  {{100, 200, 300}, 260, 2},  {{100, 200, 300}, 0, 0},
        {{100, 200, 300}, 9999, 2}, {{900, 950, 10, 60}, 930, 1}, {{900, 950, 10, 60}, 955, 3},
        {{900, 950, 10, 60}, 5, 0}, {{50, 50, 50}, 50, 2},        {{50, 50, 50}, 49, 0},
    };
    for (const Case& c : cases) {
        std::vector<ScanLogScan> scans;
        for (auto s : c.stamps) scans.push_back({.timestamp = s});
        load(scans);
        EXPECT_EQ(player.searchClosestIndexFromTimeStamp(c.t), c.index) << c.t;
    }
}

TEST_F(LogPlayerTest, PathSetterTakesOnlyQlxAndMovesToLoading) {
    player.setLogFilePath(QStringLiteral("/logs/a.QLX"));
    EXPECT_EQ(player.state(), LogPlayerState::notLoaded);
    EXPECT_TRUE(player.logFilePath().isEmpty());
    player.setLogFilePath(QStringLiteral("/logs/a.qlx"));
    EXPECT_EQ(player.state(), LogPlayerState::loading);
    load({{.timestamp = 1, .withIntensity = false}});
    EXPECT_TRUE(player.isDistanceOnly());
    player.initialize();
    EXPECT_EQ(player.state(), LogPlayerState::notLoaded);
    EXPECT_EQ(player.data().length(), 0);
}

// The window can close while a log plays: the player's own timed wait ends with the
// player, so the playback coroutine finishes instead of staying suspended for ever.
TEST(LogPlayerClose, DestroyingThePlayerEndsAPlaybackWaitingOnItsTimer) {
    qor::MeasurementDataNotifier latest;
    auto player = std::make_unique<LogPlayerNotifier>(latest, [] { return 1; });
    player->setLogFilePath(QStringLiteral("/logs/a.qlx"));
    player->setData(LogData(ScanLogText::records({{.timestamp = 1000}, {.timestamp = 1900}})));
    QCoro::Task<> playing = player->play();
    QCoro::waitFor(QCoro::sleepFor(20ms));
    ASSERT_EQ(player->state(), LogPlayerState::playing);
    ASSERT_FALSE(playing.isReady());
    player.reset();
    EXPECT_TRUE(playing.isReady());
    EXPECT_EQ(latest.value().timestamp, 0) << "nothing is shown after the player has gone";
}

// Dropping a loaded log (a new load starting, or another log replacing it) leaves the
// freeing of its scans to a worker: the window thread never waits for a large log to
// be given back. A copy still held keeps the log whole; once none holds it, its scans
// are given back.
TEST_F(LogPlayerTest, ADroppedLogIsFreedOnAnotherThreadOnceNoCopyHoldsIt) {
    auto freedBy = std::make_shared<std::promise<std::thread::id>>();
    std::future<std::thread::id> freed = freedBy->get_future();
    std::optional<LogData> copy;
    {
        // The scan's distances live in a block whose owner notes the thread that frees it.
        auto* block = new int[3]{1000, 1100, 1200};
        const std::shared_ptr<const int> owner(block, [freedBy](const int* values) {
            delete[] values;
            freedBy->set_value(std::this_thread::get_id());
        });
        qor::LogRecord record;
        record.measurementData.timestamp = 1000;
        record.measurementData.range = qor::ReadOnlyList<int>(owner, 3);
        std::vector<qor::LogRecord> records;
        records.push_back(std::move(record));
        player.setData(LogData(std::move(records)));
        copy = player.data();
    }

    // A new load starting drops the log the player held.
    player.initialize();
    EXPECT_TRUE(player.data().isEmpty());
    ASSERT_EQ(copy->length(), 1);
    EXPECT_EQ((*copy)[0].measurementData.range[2], 1200);
    EXPECT_EQ(freed.wait_for(0s), std::future_status::timeout);

    copy.reset();
    ASSERT_EQ(freed.wait_for(60s), std::future_status::ready);
    EXPECT_NE(freed.get(), std::this_thread::get_id());
}
