#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "File/QlxLog/ScanStorageSupply.h"

using namespace qor;

namespace {

// Takes arrays of `capacity` until one comes ready from the supply (or a generous
// while passes); every array taken is checked on the way.
std::size_t takeUntilReady(ScanStorageSupply& supply, std::size_t capacity) {
    const std::size_t before = supply.readyTaken();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (supply.readyTaken() == before && std::chrono::steady_clock::now() < giveUp) {
        const std::vector<int> array = supply.take(capacity);
        EXPECT_TRUE(array.empty());
        EXPECT_GE(array.capacity(), capacity);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return supply.readyTaken() - before;
}

}  // namespace

TEST(ScanStorageSupply, ArraysComeReadyWithRoomForTheSizeAskedAndFollowALargerSize) {
    ScanStorageSupply supply(8, 2);
    EXPECT_GT(takeUntilReady(supply, 2880), 0u);
    // Ready arrays of the smaller size must not be handed out for a larger one.
    EXPECT_GT(takeUntilReady(supply, 5000), 0u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_GE(supply.take(5000).capacity(), 5000u);
    }
    // A smaller size may take the larger arrays.
    const std::vector<int> smaller = supply.take(100);
    EXPECT_TRUE(smaller.empty());
    EXPECT_GE(smaller.capacity(), 100u);
}

TEST(ScanStorageSupply, AnAbsurdSizeIsServedOnceButNeverKeptReady) {
    ScanStorageSupply supply(4, 1);
    EXPECT_GT(takeUntilReady(supply, 64), 0u);
    const std::size_t huge = std::size_t{3} << 20;
    EXPECT_GE(supply.take(huge).capacity(), huge);
    // The supply goes on making arrays of the last sensible size.
    EXPECT_GT(takeUntilReady(supply, 64), 0u);
}

TEST(ScanStorageSupply, EndsAtOnceWhetherItWasUsedOrNot) {
    { ScanStorageSupply unused; }
    {
        ScanStorageSupply used(64, 3);
        (void)used.take(2880);
    }
    SUCCEED();
}
