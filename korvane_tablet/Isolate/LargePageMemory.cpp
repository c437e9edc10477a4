/*
 * Supplies scan storage in blocks aligned to 2 MiB and recycles the blocks given back. Allocation
 * first looks for a kept block of the same size and maps a new one only when there is none;
 * release keeps the block, or unmaps it when the byte limit would be passed. Keeping a block also
 * starts a timer on the application's thread, unless one is pending, which empties the list after
 * a quiet period. Any thread may take or keep blocks, so one mutex guards the list, its byte
 * total, the last time and the timer flag.
 */
#include "Isolate/LargePageMemory.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace app {

namespace {

#ifdef __linux__
// Must be a power of two, since largePageMap uses it to build an address mask.
constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

void* largePageMap(std::size_t bytes) {
    // Map a large page more than asked and trim both ends, so the block starts on a
    // large-page boundary.
    const std::size_t mapped = bytes + kLargePageBytes;
    void* const region = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(region);
    // Rounds up to the next boundary. For 8 MiB, 10 MiB are mapped: if the region starts at 3 MiB,
    // the block starts at 4, the first 1 MiB is unmapped, and so is the tail from 12 to 13.
    const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~(std::uintptr_t{kLargePageBytes} - 1);
    if (aligned > start) ::munmap(region, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + bytes) ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    void* const block = reinterpret_cast<void*>(aligned);
    // Only advice: without large pages the block is ordinary memory.
    ::madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

// Blocks given back and kept for reuse. Used from any thread.
class LargePageKept {
public:
    static LargePageKept& instance() {
        // Never destroyed: blocks may come back while the program ends.
        static LargePageKept* kept = new LargePageKept;
        return *kept;
    }

    void* take(std::size_t bytes) {
        std::lock_guard lock(_mutex);
        for (auto at = _blocks.begin(); at != _blocks.end(); ++at) {
            // Only an exact size fits, because the block is later given back, and perhaps
            // unmapped, with the size asked for now.
            if (at->second != bytes) continue;
            void* const block = at->first;
            _blocks.erase(at);
            _bytes -= bytes;
            return block;
        }
        return nullptr;
    }

    // False when the block is not kept (too much is kept already).
    bool keep(void* block, std::size_t bytes) {
        bool schedule = false;
        {
            std::lock_guard lock(_mutex);
            // Nothing has changed yet when this gives false, so the block still belongs to the
            // caller, who has to unmap it.
            if (_bytes + bytes > LargePageMemory::kKeptBytes) return false;
            _blocks.emplace_back(block, bytes);
            _bytes += bytes;
            _lastKept = std::chrono::steady_clock::now();
            schedule = !_trimScheduled;
            _trimScheduled = true;
        }
        // Called after the lock is released: scheduleTrim may lock the same mutex, which is not
        // recursive. The flag set above keeps a second thread from starting another timer.
        if (schedule) scheduleTrim(LargePageMemory::kKeptFor);
        return true;
    }

    void trim() { release(takeAll()); }

    std::size_t bytes() {
        std::lock_guard lock(_mutex);
        return _bytes;
    }

private:
    using Blocks = std::vector<std::pair<void*, std::size_t>>;

    // Empties the list under the lock so that the slow unmapping can run without it. The timer
    // flag stays as it is; a pending timer finds the list empty and clears it.
    Blocks takeAll() {
        std::lock_guard lock(_mutex);
        _bytes = 0;
        return std::exchange(_blocks, {});
    }

    static void release(const Blocks& blocks) {
        for (const auto& [block, bytes] : blocks) ::munmap(block, bytes);
    }

    // Runs on the application's thread; without an application nothing is trimmed
    // until trim() is called.
    void scheduleTrim(std::chrono::milliseconds after) {
        QCoreApplication* const application = QCoreApplication::instance();
        if (application == nullptr) {
            std::lock_guard lock(_mutex);
            // Cleared so that the next block kept tries again, when an application may exist.
            _trimScheduled = false;
            return;
        }
        // Queued to the application's thread because the timer needs a running event loop, which
        // the thread giving a block back may not have.
        QMetaObject::invokeMethod(
            application, [this, after] { QTimer::singleShot(after, [this] { trimIfQuiet(); }); },
            Qt::QueuedConnection);
    }

    void trimIfQuiet() {
        Blocks blocks;
        std::chrono::milliseconds left{0};
        {
            std::lock_guard lock(_mutex);
            const auto quiet = std::chrono::steady_clock::now() - _lastKept;
            if (_blocks.empty() || quiet >= LargePageMemory::kKeptFor) {
                _bytes = 0;
                blocks = std::exchange(_blocks, {});
                _trimScheduled = false;
            } else {
                // Blocks came back since the timer was set, so only the rest is waited for: with a
                // period of 10 s and the last block 4 s ago, 6 s. Rounding up keeps the rest above
                // zero and the timer from firing early. The flag stays set meanwhile.
                left = std::chrono::ceil<std::chrono::milliseconds>(LargePageMemory::kKeptFor - quiet);
            }
        }
        release(blocks);
        if (left.count() > 0) scheduleTrim(left);
    }

    std::mutex _mutex;
    Blocks _blocks;
    // The sum of the sizes in _blocks; both change under the same lock.
    std::size_t _bytes = 0;
    std::chrono::steady_clock::time_point _lastKept;
    bool _trimScheduled = false;
};

void* largePageAllocate(std::size_t bytes) {
    // A reused block still holds its earlier contents, while a fresh mapping reads as zeros.
    if (void* const kept = LargePageKept::instance().take(bytes)) return kept;
    return largePageMap(bytes);
}

void largePageRelease(void* block, std::size_t bytes) {
    if (!LargePageKept::instance().keep(block, bytes)) ::munmap(block, bytes);
}
#endif

}  // namespace

qor::ScanStorageSupply::Memory LargePageMemory::memory() {
#ifdef __linux__
    return {largePageAllocate, largePageRelease};
#else
    return {};
#endif
}

void LargePageMemory::trim() {
#ifdef __linux__
    LargePageKept::instance().trim();
#endif
}

std::size_t LargePageMemory::keptBytes() {
#ifdef __linux__
    return LargePageKept::instance().bytes();
#else
    return 0;
#endif
}

}  // namespace app
