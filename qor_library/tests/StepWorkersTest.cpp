#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Common/StepWorkers.h"

using namespace qor;

namespace {

// How often each index of [from, to] was handed to a run (index - from).
std::vector<int> coverage(int from, int to, int runs) {
    std::vector<std::atomic<int>> taken(static_cast<std::size_t>(to >= from ? to - from + 1 : 0));
    StepWorkers::forEachRun(from, to, runs, [&](int first, int last) {
        EXPECT_LE(from, first);
        EXPECT_LE(first, last);
        EXPECT_LE(last, to);
        for (int k = first; k <= last; ++k) {
            taken[static_cast<std::size_t>(k - from)].fetch_add(1);
        }
    });
    std::vector<int> counts;
    for (const auto& t : taken) {
        counts.push_back(t.load());
    }
    return counts;
}

}  // namespace

TEST(StepWorkersTest, EveryStepIsTakenExactlyOnce) {
    struct Case {
        int from;
        int to;
        int runs;
    };
    const Case cases[] = {
        {0, 2160, 32},                // a whole span in more runs than threads
        {-40, 17, 3},                 // negative steps
        {5, 7, 20},                   // more runs than steps: the empty ones are never called
        {10, 10, 4},                  // one step
        {0, 999, 0},                  // no runs asked for: one
        {0, 999, -3},  {100, 99, 8},  // an empty span
    };
    for (const Case& c : cases) {
        const std::vector<int> counts = coverage(c.from, c.to, c.runs);
        EXPECT_EQ(counts, std::vector<int>(counts.size(), 1)) << c.from << ".." << c.to << " in " << c.runs;
    }
}

TEST(StepWorkersTest, AFailedRunIsReportedAfterTheOthersEnded) {
    std::atomic<int> ended = 0;
    EXPECT_THROW(StepWorkers::forEachRun(0, 799, 8,
                                         [&](int first, int) {
                                             if (first == 300) {
                                                 throw std::runtime_error("run failed");
                                             }
                                             std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                             ended.fetch_add(1);
                                         }),
                 std::runtime_error);
    // Nothing runs on behind the caller's back once it has the error.
    EXPECT_EQ(ended.load(), 7);
}

TEST(StepWorkersTest, CallersOnSeveralThreadsEachGetTheirWholeSpan) {
    std::vector<std::vector<int>> results(6);
    std::vector<std::thread> callers;
    for (std::size_t c = 0; c < results.size(); ++c) {
        callers.emplace_back([&results, c] {
            for (int repeat = 0; repeat < 20; ++repeat) {
                results[c] = coverage(0, 500 + static_cast<int>(c) * 37, 16);
                if (results[c] != std::vector<int>(results[c].size(), 1)) {
                    return;
                }
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    for (const std::vector<int>& counts : results) {
        EXPECT_EQ(counts, std::vector<int>(counts.size(), 1));
    }
}

namespace {

// How often each step of [from, to] was given by forEachShare, and whether followsPrevious told
// every run's steps apart right (a step directly after the run's step before, or not).
struct ShareCoverage {
    std::vector<int> counts;
    bool followsRight = true;
};

ShareCoverage shareCoverage(int from, int to, int shares, int batch, int minStolen) {
    std::vector<std::atomic<int>> taken(static_cast<std::size_t>(to >= from ? to - from + 1 : 0));
    std::atomic<bool> followsRight = true;
    StepWorkers::forEachShare(from, to, shares, batch, minStolen, [&](StepWorkers::Steps& steps) {
        bool any = false;
        int previous = 0;
        for (int first = 0, last = -1; steps.next(first, last);) {
            EXPECT_LE(from, first);
            EXPECT_LE(first, last);
            EXPECT_LE(last, to);
            EXPECT_LE(last - first + 1, std::max(batch, 1));
            if (steps.followsPrevious() != (any && first == previous + 1)) {
                followsRight = false;
            }
            any = true;
            previous = last;
            for (int k = first; k <= last; ++k) {
                taken[static_cast<std::size_t>(k - from)].fetch_add(1);
                // Steps of uneven cost, so that runs end at different times and take over from
                // others.
                volatile int spin = 0;
                for (int i = 0; i < (k % 7) * 300; ++i) {
                    spin = spin + 1;
                }
            }
        }
    });
    ShareCoverage result;
    for (const auto& t : taken) {
        result.counts.push_back(t.load());
    }
    result.followsRight = followsRight.load();
    return result;
}

}  // namespace

TEST(StepWorkersTest, EveryStepOfTheSharesIsGivenExactlyOnce) {
    struct Case {
        int from;
        int to;
        int shares;
        int batch;
        int minStolen;
        int forced;  // runs a ForcedRuns holds, 0 for none
    };
    const Case cases[] = {
        {0, 2160, 8, 4, 8, 0},      // a whole span, one share per thread
        {0, 2160, 8, 1, 2, 0},      // a step at a time
        {-40, 17, 3, 5, 1, 0},      // negative steps; any share may be cut
        {5, 7, 20, 4, 2, 0},        // more shares than steps
        {10, 10, 4, 4, 8, 0},       // one step
        {0, 999, 0, 0, 8, 0},       // no shares and no batch asked for: one of each
        {100, 99, 8, 4, 8, 0},      // an empty span
        {0, 2160, 8, 4, 8, 1},      // everything in one run
        {0, 2160, 8, 4, 8, 2161},   // a share for every step
        {0, 2160, 8, 3, 4, 37},
    };
    for (const Case& c : cases) {
        std::optional<StepWorkers::ForcedRuns> forced;
        if (c.forced > 0) {
            forced.emplace(c.forced);
        }
        for (int repeat = 0; repeat < 5; ++repeat) {
            const ShareCoverage coverage = shareCoverage(c.from, c.to, c.shares, c.batch, c.minStolen);
            EXPECT_EQ(coverage.counts, std::vector<int>(coverage.counts.size(), 1))
                << c.from << ".." << c.to << " in " << c.shares << " forced " << c.forced;
            EXPECT_TRUE(coverage.followsRight) << c.from << ".." << c.to << " in " << c.shares;
        }
    }
}

// The run of a share whose steps are slow is helped: another run, its own share done, takes over
// the far end of it. (The first step of the slow share waits until that happens.)
TEST(StepWorkersTest, ARunWithSlowStepsIsHelpedByRunsThatAreDone) {
    if (StepWorkers::helpers() == 0) {
        GTEST_SKIP() << "no other thread to help";
    }
    constexpr int kSteps = 800;
    constexpr int kShares = 4;
    constexpr int kSlowShareEnd = kSteps / kShares;
    std::vector<std::atomic<int>> taken(kSteps);
    std::mutex mutex;
    std::condition_variable changed;
    bool helped = false;
    bool waitedInVain = false;
    StepWorkers::forEachShare(0, kSteps - 1, kShares, 1, 8, [&](StepWorkers::Steps& steps) {
        int began = -1;
        for (int k = 0, last = -1; steps.next(k, last);) {
            taken[static_cast<std::size_t>(k)].fetch_add(1);
            began = began < 0 ? k : began;
            if (k < kSlowShareEnd && began >= kSlowShareEnd) {
                const std::lock_guard lock(mutex);
                helped = true;
                changed.notify_all();
            }
            if (k == 0) {
                std::unique_lock lock(mutex);
                waitedInVain = !changed.wait_for(lock, std::chrono::seconds(60), [&] { return helped; });
            }
        }
    });
    EXPECT_FALSE(waitedInVain);
    EXPECT_TRUE(helped);
    for (int k = 0; k < kSteps; ++k) {
        EXPECT_EQ(taken[static_cast<std::size_t>(k)].load(), 1) << "step " << k;
    }
}
