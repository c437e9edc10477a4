#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "VntLib/Data/ReadOnlyList.h"

namespace qor {

// Storage for the scans of a scan log, made ready ahead of use. A log of hundreds of
// megabytes keeps every record in memory, and the first write to fresh memory can cost
// the parsing thread as much as the parsing itself. Here the scans are copied into
// large blocks that other threads have already written once; each list keeps its block
// alive, and a block goes back when its last list is gone.
class ScanStorageSupply {
public:
    // Where blocks come from and where they go back. Without `allocate` (or when it
    // gives null) a block comes from the free store. A platform can hand out memory
    // that maps faster, or keep blocks given back for the next log.
    //
    // When the supply ends, blocks made ready but never used go to `releaseUnused`
    // (to `release` without it), and the part of the last block no list will ever use
    // to `dropUnused`, if given: a platform that keeps blocks for reuse can hand those
    // pages back to the system instead of holding them for as long as the log is loaded.
    struct Memory {
        std::function<void*(std::size_t bytes)> allocate;
        std::function<void(void* block, std::size_t bytes)> release;
        std::function<void(void* block, std::size_t bytes)> releaseUnused;
        // Pages from `at` on, `bytes` long, inside a block; they read as zeros later.
        std::function<void(void* at, std::size_t bytes)> dropUnused;
        // Maps every page of a block made ready ahead at once, where the platform can
        // do that faster than first writes fault them in one by one; false when it could
        // not, and one byte in every page is then written. Blocks the parser makes
        // itself are never prepared: they get only the pages it writes.
        std::function<bool(void* block, std::size_t bytes)> prepare;
    };

    static constexpr std::size_t kBlockBytes = std::size_t{8} << 20;

    // Up to `blocksAhead` blocks are kept ready, but never more than the parser has
    // used so far, so a short log does not map memory it never needs.
    explicit ScanStorageSupply(Memory memory = {}, std::size_t blockBytes = kBlockBytes,
                               std::size_t blocksAhead = 4, unsigned threads = 2);
    ~ScanStorageSupply();
    ScanStorageSupply(const ScanStorageSupply&) = delete;
    ScanStorageSupply& operator=(const ScanStorageSupply&) = delete;

    // A list holding a copy of `values`; may be called from several threads at once.
    // The copy takes 16 bits per value when all of them lie in 0..65535, else 32. Lists
    // larger than a quarter block get storage of their own.
    ReadOnlyList<int> keep(std::span<const int> values);

    // Blocks taken ready (not made by `keep` itself), for tests and figures.
    std::size_t readyTaken() const;

private:
    struct Block;

    std::shared_ptr<Block> makeBlock() const;
    std::shared_ptr<Block> nextBlock();
    void run();

    const std::shared_ptr<const Memory> _memory;
    const std::size_t _blockBytes;
    const std::size_t _ahead;

    // The block being filled, under _fillMutex (taken before _mutex when both are).
    std::mutex _fillMutex;
    std::shared_ptr<Block> _current;
    std::size_t _used = 0;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<Block>> _ready;
    std::size_t _blocksTaken = 0;
    std::size_t _readyTaken = 0;
    std::size_t _making = 0;
    // Set under the lock; also read without it while a block is written, so an ending
    // supply does not wait for the block to be finished.
    std::atomic<bool> _stop = false;
    std::vector<std::thread> _threads;
};

}  // namespace qor
