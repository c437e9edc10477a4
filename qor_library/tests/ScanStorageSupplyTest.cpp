/*
 * Exercises a supply that copies lists of ints into memory blocks, at 16 bits a value where they
 * fit and 32 otherwise, while further blocks are made ready ahead. The tests hand it memory
 * functions, left empty or recording what is called, then keep lists and compare them with the
 * vectors they came from. Where the life of a block matters, the lists are declared before the
 * supply, because a used block is released only after its last list is gone. The recording
 * functions also run on the supply's own threads, so they count with atomics or under a mutex.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <mutex>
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
    // The functions copy these shared pointers, so blocks released after the supply has ended are
    // still counted. Atomic, because blocks are made on other threads as well.
    std::shared_ptr<std::atomic<int>> allocated = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> released = std::make_shared<std::atomic<int>>(0);

    ScanStorageSupply::Memory memory() const {
        return {[allocated = allocated](std::size_t bytes) {
                    ++*allocated;
                    // aligned_alloc expects a size that is a multiple of the alignment: a 64 KB
                    // block is 1024 times 64.
                    return std::aligned_alloc(64, bytes);
                },
                [released = released](void* block, std::size_t) {
                    ++*released;
                    std::free(block);
                },
                {},
                {},
                {}};
    }
};

}  // namespace

TEST(ScanStorageSupply, ListsHoldTheirValuesAcrossBlocksAndOutliveTheSupply) {
    std::vector<ReadOnlyList<int>> lists;
    std::vector<std::vector<int>> expected;
    {
        // Small blocks: the lists fill several of them, some values get storage of their own.
        ScanStorageSupply supply({}, 4096, 2, 1);
        // A quarter of a 4096-byte block holds 512 values at 16 bits, so 1000 and 2880 get storage
        // of their own. Once the values need 4 bytes the limit is 256, and 300 goes the same way.
        const std::size_t sizes[] = {1, 7, 100, 255, 256, 300, 1000, 3, 2880, 16};
        for (int round = 0; round < 20; ++round) {
            for (const std::size_t size : sizes) {
                // Rising by 10000 a round brings in both widths: the longest list ends at 50000 +
                // 2880 + 2879 = 55759 in round 5 and fits 16 bits, ends at 65759 in round 6 and
                // does not, and from round 7 even the single value 70001 is too large.
                expected.push_back(countingFrom(round * 10000 + static_cast<int>(size), size));
                lists.push_back(supply.keep(expected.back()));
            }
        }
        // The empty list goes into neither vector, so lists and expected stay in step for the loop
        // below.
        EXPECT_TRUE(supply.keep({}).empty());
    }
    ASSERT_EQ(lists.size(), expected.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(std::vector<int>(lists[i].begin(), lists[i].end()), expected[i]) << i;
        // Counting up from a value of 0 or more: 16 bits exactly when the last one fits.
        EXPECT_EQ(lists[i].narrow(), expected[i].back() <= 65535) << i;
        std::vector<int> scratch;
        // Seven 16-bit values fill 14 bytes, so a 4-byte list placed straight behind them would
        // start off an int boundary.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lists[i].ints(scratch).data()) % alignof(int), 0u);
    }
}

TEST(ScanStorageSupply, ListsKeptFromSeveralThreadsAtOnceHoldTheirOwnValues) {
    // Each thread keeps lists of its own numbers; a place handed out twice would show
    // one thread's values in another's list.
    constexpr int kThreads = 4;
    constexpr int kLists = 300;
    ScanStorageSupply supply({}, 8192, 2, 1);
    // Sized before the threads start, so the outer vector does not move and each thread appends to
    // its own element without a lock.
    std::vector<std::vector<ReadOnlyList<int>>> lists(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&supply, &lists, t] {
            for (int i = 0; i < kLists; ++i) {
                // Lengths stay between 1 and 400 and first values lie 1000 apart, so no two lists
                // share a number: list 11 of thread 2 has 1 + 407 % 400 = 8 values from 2011000.
                // Thread 0 passes 65535 at list 66, so both widths are placed.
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
    // Values above 16 bits: 4 bytes each, five scans to a block.
    const std::vector<int> scan = countingFrom(100000, 2880);
    {
        // Declared before the supply and therefore destroyed after it: the lists left at the
        // closing brace are the last holders of their blocks.
        std::vector<ReadOnlyList<int>> lists;
        ScanStorageSupply supply(counted.memory(), 64 * 1024, 2, 2);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The 1 ms pause gives the next block time to become ready before it is needed. The
        // deadline turns a supply that readies none into a failed check instead of an endless
        // loop.
        while (supply.readyTaken() < 3 && std::chrono::steady_clock::now() < giveUp) {
            lists.push_back(supply.keep(scan));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GE(supply.readyTaken(), 3u);
        // Never more blocks ready than asked for: those taken and at most two ahead.
        const int taken = *counted.allocated - *counted.released;
        // With 16 lists: 16 / 5 = 3 full blocks, 1 for the list left over and 2 ahead, so at most
        // 6. This must be checked before the erase below, while every list still holds its block.
        EXPECT_LE(static_cast<std::size_t>(taken), lists.size() / 5 + 1 + 2);
        EXPECT_EQ(std::vector<int>(lists.back().begin(), lists.back().end()), scan);
        // Drops the older half while the supply is still running, so blocks go back both during
        // its life and after it.
        lists.erase(lists.begin(), lists.begin() + static_cast<std::ptrdiff_t>(lists.size() / 2));
    }
    EXPECT_EQ(*counted.allocated, *counted.released);
    // Without this, two counts of zero would pass as equal.
    EXPECT_GT(*counted.allocated, 0);
}

// A block made ready ahead is prepared by the memory's platform, once; a block the
// parser had to make itself is not (it gets only the pages written). A block whose
// preparation fails is used all the same.
TEST(ScanStorageSupply, OnlyBlocksMadeReadyAheadArePrepared) {
    // static, so the functions below can name it without a capture even where EXPECT_EQ binds it
    // to a reference.
    static constexpr std::size_t kBlock = 64 * 1024;
    for (const bool prepares : {true, false}) {
        struct Given {
            std::mutex mutex;
            // Each block made, and whether the parser's thread (this one) made it.
            std::vector<std::pair<std::byte*, bool>> made;
            std::vector<std::byte*> prepared;
        };
        auto given = std::make_shared<Given>();
        const std::thread::id parser = std::this_thread::get_id();
        // The functions stand in this order: allocate, release, release of an unused block, notice
        // of an unused part, preparation. The third and fourth are left empty here.
        ScanStorageSupply::Memory memory{
            [given, parser](std::size_t bytes) {
                auto* block = static_cast<std::byte*>(std::aligned_alloc(4096, bytes));
                std::lock_guard lock(given->mutex);
                given->made.emplace_back(block, std::this_thread::get_id() == parser);
                return static_cast<void*>(block);
            },
            [](void* block, std::size_t) { std::free(block); },
            {},
            {},
            [given, prepares](void* block, std::size_t bytes) {
                EXPECT_EQ(bytes, kBlock);
                std::lock_guard lock(given->mutex);
                given->prepared.push_back(static_cast<std::byte*>(block));
                return prepares;
            }};
        // Wide values: 12 KB a list, five lists to a block.
        const std::vector<int> scan = countingFrom(100000, 3000);
        std::vector<ReadOnlyList<int>> lists;
        {
            ScanStorageSupply supply(memory, kBlock, 2, 1);
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // One keep needs at most one new block, so the count cannot jump past 2 and the exact
            // check after the loop holds.
            while (supply.readyTaken() < 2 && std::chrono::steady_clock::now() < giveUp) {
                lists.push_back(supply.keep(scan));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_EQ(supply.readyTaken(), 2u);
        }
        std::lock_guard lock(given->mutex);
        // The first list's block is the parser's own: nothing was ready yet.
        ASSERT_TRUE(std::any_of(given->made.begin(), given->made.end(), [](const auto& made) { return made.second; }));
        for (const auto& [block, byParser] : given->made) {
            EXPECT_EQ(std::count(given->prepared.begin(), given->prepared.end(), block), byParser ? 0 : 1)
                << "made by the parser: " << byParser << ", prepared: " << prepares;
        }
        // The loop above looks only at blocks that were made; the totals also catch a preparation
        // called on some other address.
        EXPECT_EQ(given->prepared.size(), static_cast<std::size_t>(std::count_if(
                                              given->made.begin(), given->made.end(),
                                              [](const auto& made) { return !made.second; })));
        for (const auto& list : lists) EXPECT_EQ(list.toVector(), scan) << "prepared: " << prepares;
    }
}

TEST(ScanStorageSupply, KeepsSixteenBitsOnlyWhenEveryValueFitsThem) {
    struct Case {
        const char* name;
        std::vector<int> values;
        bool narrow;
    };
    const std::vector<int> longNarrow = countingFrom(0, 3000);
    std::vector<int> longWide = longNarrow;
    // One past the 16-bit limit, in the middle of the list, where a look at the first and last
    // values alone would miss it.
    longWide[1234] = 65536;
    // Cut to 16 bits, 65536 and 1 << 20 would come back as 0 and -1 as 65535, so a wrong choice of
    // width also shows in the values.
    const std::vector<Case> cases = {
        {"zero and the largest 16-bit value", {0, 65535, 7}, true},
        {"one value just above 16 bits", {3, 65536, 7}, false},
        {"a negative value", {3, -1, 7}, false},
        {"the most negative int", {std::numeric_limits<int>::min(), 0}, false},
        {"the largest int", {0, std::numeric_limits<int>::max()}, false},
        {"a bit above 16 bits only", {1 << 20}, false},
        // Longer than a quarter block: storage of their own, chosen the same way.
        {"a long list that fits", longNarrow, true},
        {"a long list with one value above", longWide, false},
    };
    ScanStorageSupply supply({}, 4096, 1, 1);
    for (const Case& c : cases) {
        const ReadOnlyList<int> list = supply.keep(c.values);
        EXPECT_EQ(list.narrow(), c.narrow) << c.name;
        EXPECT_EQ(list.toVector(), c.values) << c.name;
        // The right-hand list is built straight from a vector, without the supply, so equality
        // must not depend on where the values are stored.
        EXPECT_EQ(list, ReadOnlyList<int>(std::vector<int>(c.values))) << c.name;
    }
}

TEST(ScanStorageSupply, AtItsEndUnusedBlocksAndTheUnusedEndOfTheLastOneGoBackAsUnused) {
    constexpr std::size_t kBlock = 64 * 1024;
    struct Given {
        std::mutex mutex;
        std::vector<std::byte*> blocks;
        int released = 0;
        int releasedUnused = 0;
        // Start and length of each part reported as unused. Its block stays allocated and is
        // released later, so nothing is freed here.
        std::vector<std::pair<std::byte*, std::size_t>> dropped;
    };
    auto given = std::make_shared<Given>();
    ScanStorageSupply::Memory memory{
        [given](std::size_t bytes) {
            auto* block = static_cast<std::byte*>(std::aligned_alloc(4096, bytes));
            std::lock_guard lock(given->mutex);
            given->blocks.push_back(block);
            return static_cast<void*>(block);
        },
        [given](void* block, std::size_t) {
            std::free(block);
            std::lock_guard lock(given->mutex);
            ++given->released;
        },
        [given](void* block, std::size_t) {
            std::free(block);
            std::lock_guard lock(given->mutex);
            ++given->releasedUnused;
        },
        [given](void* at, std::size_t bytes) {
            std::lock_guard lock(given->mutex);
            given->dropped.emplace_back(static_cast<std::byte*>(at), bytes);
        },
        {}};
    // Wide values: 12 KB a list, five lists to a block.
    const std::vector<int> scan = countingFrom(100000, 3000);
    std::vector<ReadOnlyList<int>> lists;
    {
        ScanStorageSupply supply(memory, kBlock, 2, 1);
        // Five lists take 60000 of 65536 bytes, so eleven fill two blocks and put a single list in
        // a third.
        for (int i = 0; i < 11; ++i) lists.push_back(supply.keep(scan));
        // Three blocks taken: two more are made ready, and are never used.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < giveUp) {
            {
                // Held only for the check: the allocating function records its block under the
                // same mutex, which must be free during the sleep.
                std::lock_guard lock(given->mutex);
                if (given->blocks.size() >= 5) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    {
        std::lock_guard lock(given->mutex);
        ASSERT_EQ(given->blocks.size(), 5u);
        EXPECT_EQ(given->releasedUnused, 2);
        EXPECT_EQ(given->released, 0);
        // The last block holds one list: from the page after it to the block's end.
        ASSERT_EQ(given->dropped.size(), 1u);
        std::vector<int> scratch;
        // The values are above 65535 and kept as ints, so ints() can point into the block itself;
        // comparing addresses depends on that.
        const auto* lastEnd = reinterpret_cast<const std::byte*>(lists.back().ints(scratch).data() + scan.size());
        const auto [at, bytes] = given->dropped.front();
        EXPECT_GE(at, lastEnd);
        // If the list began at the block's first byte it would end at 12000, and the next page
        // starts at 12288, a gap of 288. A gap of 4096 or more would mean a whole unused page was
        // held back.
        EXPECT_LT(at - lastEnd, 4096);
        // at = at makes copies, because C++17 does not let a lambda capture structured bindings by
        // name.
        const bool inABlock = std::any_of(given->blocks.begin(), given->blocks.end(),
                                          [at = at, bytes = bytes](std::byte* b) { return at > b && at + bytes == b + kBlock; });
        EXPECT_TRUE(inABlock);
    }
    EXPECT_EQ(lists.back().toVector(), scan);
    // Must come before the lock: dropping a block's last list calls the release function, which
    // takes the same mutex.
    lists.clear();
    std::lock_guard lock(given->mutex);
    EXPECT_EQ(given->released, 3);
    EXPECT_EQ(given->releasedUnused, 2);
}

TEST(ScanStorageSupply, MemoryThatGivesNothingFallsBackToTheFreeStore) {
    // The release function fails the test if called: this memory gave nothing, so nothing may be
    // returned to it.
    ScanStorageSupply supply({[](std::size_t) -> void* { return nullptr; }, [](void*, std::size_t) { FAIL(); }, {}, {}, {}},
                             4096, 1, 1);
    // The values 5 to 504 take 1000 bytes at 16 bits, under a quarter of 4096, so the list belongs
    // in a block and the refused allocation matters.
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
    // Getting here is the whole check: a supply that kept waiting at its end would hang the test.
    SUCCEED();
}
