#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "Isolate/KeptScanMemory.h"

using app::KeptScanMemory;

namespace {

constexpr std::size_t kBlock = std::size_t{8} << 20;

}  // namespace

TEST(KeptScanMemory, ABlockGivenBackIsHandedOutAgainWithItsContents) {
    KeptScanMemory::trim();
    const auto memory = KeptScanMemory::memory();
    auto* block = static_cast<unsigned char*>(memory.allocate(kBlock));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u);
    std::memset(block, 0x5A, kBlock);
    memory.release(block, kBlock);
    EXPECT_EQ(KeptScanMemory::keptBytes(), kBlock);

    // Another size does not take it.
    void* other = memory.allocate(kBlock / 2);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, block);
    memory.release(other, kBlock / 2);

    auto* again = static_cast<unsigned char*>(memory.allocate(kBlock));
    EXPECT_EQ(again, block);
    EXPECT_EQ(again[kBlock - 1], 0x5A);
    memory.release(again, kBlock);
    KeptScanMemory::trim();
    EXPECT_EQ(KeptScanMemory::keptBytes(), 0u);
}

TEST(KeptScanMemory, KeepsNoMoreThanItsLimit) {
    KeptScanMemory::trim();
    const auto memory = KeptScanMemory::memory();
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < KeptScanMemory::kKeptBytes / kBlock + 4; ++i) {
        blocks.push_back(memory.allocate(kBlock));
        ASSERT_NE(blocks.back(), nullptr);
    }
    for (void* block : blocks) memory.release(block, kBlock);
    EXPECT_EQ(KeptScanMemory::keptBytes(), KeptScanMemory::kKeptBytes);
    KeptScanMemory::trim();
    EXPECT_EQ(KeptScanMemory::keptBytes(), 0u);
}

TEST(KeptScanMemory, UnusedBlocksAndPagesGoBackToTheSystem) {
    KeptScanMemory::trim();
    const auto memory = KeptScanMemory::memory();
    void* unused = memory.allocate(kBlock);
    ASSERT_NE(unused, nullptr);
    std::memset(unused, 0x11, kBlock);
    memory.releaseUnused(unused, kBlock);
    EXPECT_EQ(KeptScanMemory::keptBytes(), 0u);
    // Unmapped by a thread of its own, soon: the range is no longer mapped (checked
    // before anything else is mapped, which might land on the same range).
    bool unmapped = false;
    for (int i = 0; i < 20000 && !unmapped; ++i) {
        unmapped = ::msync(unused, kBlock, MS_ASYNC) != 0 && errno == ENOMEM;
        if (!unmapped) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(unmapped);

    // Pages dropped from the middle of a block read as zeros; the rest keeps its values
    // and the block stays usable.
    auto* block = static_cast<unsigned char*>(memory.allocate(kBlock));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, kBlock);
    memory.dropUnused(block + kBlock / 2 + 100, kBlock / 2 - 100);
    EXPECT_EQ(block[kBlock / 2 + 99], 0x5A);
    EXPECT_EQ(block[kBlock - 1], 0);
    block[kBlock - 1] = 0x22;
    EXPECT_EQ(block[kBlock - 1], 0x22);
    memory.release(block, kBlock);
    EXPECT_EQ(KeptScanMemory::keptBytes(), kBlock);
    KeptScanMemory::trim();
}
