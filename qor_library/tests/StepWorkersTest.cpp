#include <gtest/gtest.h>

#include <atomic>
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
