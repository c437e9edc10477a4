#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

#include "File/QlxLog/ScanStorageSupply.h"

using namespace qor;

namespace {

std::vector<int> countingFrom(int first, std::size_t size) {
    std::vector<int> values(size);
    std::iota(values.begin(), values.end(), first);
    return values;
}

// Memory that counts what it hands out and gets back.
struct CountedMemory {
    std::shared_ptr<std::atomic<int>> allocated = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> released = std::make_shared<std::atomic<int>>(0);

    ScanStorageSupply::Memory memory() const {
        return {[allocated = allocated](std::size_t bytes) {
                    ++*allocated;
                    return std::aligned_alloc(64, bytes);
                },
                [released = released](void* block, std::size_t) {
                    ++*released;
                    std::free(block);
                }};
    }
};

}  // namespace

TEST(ScanStorageSupply, ListsHoldTheirValuesAcrossBlocksAndOutliveTheSupply) {
    std::vector<ReadOnlyList<int>> lists;
    std::vector<std::vector<int>> expected;
    {
        // Small blocks: the lists fill several of them, some values get storage of their own.
        ScanStorageSupply supply({}, 4096, 2, 1);
        const std::size_t sizes[] = {1, 7, 100, 255, 256, 300, 1000, 3, 2880, 16};
        for (int round = 0; round < 20; ++round) {
            for (const std::size_t size : sizes) {
                expected.push_back(countingFrom(round * 10000 + static_cast<int>(size), size));
                lists.push_back(supply.keep(expected.back()));
            }
        }
        EXPECT_TRUE(supply.keep({}).empty());
    }
    ASSERT_EQ(lists.size(), expected.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(std::vector<int>(lists[i].begin(), lists[i].end()), expected[i]) << i;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lists[i].data()) % alignof(int), 0u);
    }
}

TEST(ScanStorageSupply, ListsKeptFromSeveralThreadsAtOnceHoldTheirOwnValues) {
    // Each thread keeps lists of its own numbers; a place handed out twice would show
    // one thread's values in another's list.
    constexpr int kThreads = 4;
    constexpr int kLists = 300;
    ScanStorageSupply supply({}, 8192, 2, 1);
    std::vector<std::vector<ReadOnlyList<int>>> lists(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&supply, &lists, t] {
            for (int i = 0; i < kLists; ++i) {
                lists[t].push_back(supply.keep(countingFrom(t * 1000000 + i * 1000, 1 + (i * 37) % 400)));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kLists; ++i) {
            ASSERT_EQ(std::vector<int>(lists[t][i].begin(), lists[t][i].end()),
                      countingFrom(t * 1000000 + i * 1000, 1 + (i * 37) % 400))
                << t << " " << i;
        }
    }
}

TEST(ScanStorageSupply, BlocksComeReadyAndGoBackWhenTheirLastListIsGone) {
    CountedMemory counted;
    const std::vector<int> scan = countingFrom(1, 2880);
    {
        std::vector<ReadOnlyList<int>> lists;
        ScanStorageSupply supply(counted.memory(), 64 * 1024, 2, 2);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (supply.readyTaken() < 3 && std::chrono::steady_clock::now() < giveUp) {
            lists.push_back(supply.keep(scan));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GE(supply.readyTaken(), 3u);
        // Never more blocks ready than asked for: those taken and at most two ahead.
        const int taken = *counted.allocated - *counted.released;
        EXPECT_LE(static_cast<std::size_t>(taken), lists.size() / 5 + 1 + 2);
        EXPECT_EQ(std::vector<int>(lists.back().begin(), lists.back().end()), scan);
        lists.erase(lists.begin(), lists.begin() + static_cast<std::ptrdiff_t>(lists.size() / 2));
    }
    EXPECT_EQ(*counted.allocated, *counted.released);
    EXPECT_GT(*counted.allocated, 0);
}

TEST(ScanStorageSupply, MemoryThatGivesNothingFallsBackToTheFreeStore) {
    ScanStorageSupply supply({[](std::size_t) -> void* { return nullptr; }, [](void*, std::size_t) { FAIL(); }},
                             4096, 1, 1);
    const std::vector<int> values = countingFrom(5, 500);
    const ReadOnlyList<int> list = supply.keep(values);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), values);
}

TEST(ScanStorageSupply, EndsAtOnceWhetherItWasUsedOrNot) {
    { ScanStorageSupply unused; }
    {
        ScanStorageSupply used({}, ScanStorageSupply::kBlockBytes, 4, 3);
        (void)used.keep(countingFrom(0, 2880));
    }
    SUCCEED();
}
