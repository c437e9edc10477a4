#include "Isolate/KeptScanMemory.h"

#include "Isolate/ReleaseWorker.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace app {

namespace {

#ifdef __linux__
void* scanBlockMap(std::size_t bytes) {
    void* const block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    // Small pages, even where the system would give large ones by itself: memory a
    // process touches for the first time in a long while must often be handed to it
    // anew (a virtual machine gives free memory back to its host), and a large page
    // then costs several times more per byte than small ones. Blocks are kept for
    // reuse, so only the first load of a process pays for mapping at all.
    ::madvise(block, bytes, MADV_NOHUGEPAGE);
    return block;
}

// Every page of a block made ready ahead, mapped in one call: where each page fault of
// a first write is costly (in a virtual machine above all), faulting a block page by
// page took over ten times as long (about 25 ms against 2 ms for 8 MB). A kept block's
// pages are mostly mapped already; those dropped at the end of its last log come back.
// A system without this advice refuses it, and the pages are written one by one.
bool keptScanPrepare([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    return ::madvise(block, bytes, MADV_POPULATE_WRITE) == 0;
#else
    return false;
#endif
}

// Blocks given back and kept for reuse. Used from any thread.
class KeptScanBlocks {
public:
    static KeptScanBlocks& instance() {
        // Never destroyed: blocks may come back while the program ends.
        static KeptScanBlocks* kept = new KeptScanBlocks;
        return *kept;
    }

    void* take(std::size_t bytes) {
        std::lock_guard lock(_mutex);
        for (auto at = _blocks.begin(); at != _blocks.end(); ++at) {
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
            if (_bytes + bytes > KeptScanMemory::kKeptBytes) return false;
            _blocks.emplace_back(block, bytes);
            _bytes += bytes;
            _lastKept = std::chrono::steady_clock::now();
            schedule = !_trimScheduled;
            _trimScheduled = true;
        }
        if (schedule) scheduleTrim(KeptScanMemory::kKeptFor);
        return true;
    }

    void trim() { release(takeAll()); }

    std::size_t bytes() {
        std::lock_guard lock(_mutex);
        return _bytes;
    }

private:
    using Blocks = std::vector<std::pair<void*, std::size_t>>;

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
            _trimScheduled = false;
            return;
        }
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
            if (_blocks.empty() || quiet >= KeptScanMemory::kKeptFor) {
                _bytes = 0;
                blocks = std::exchange(_blocks, {});
                _trimScheduled = false;
            } else {
                left = std::chrono::ceil<std::chrono::milliseconds>(KeptScanMemory::kKeptFor - quiet);
            }
        }
        release(blocks);
        if (left.count() > 0) scheduleTrim(left);
    }

    std::mutex _mutex;
    Blocks _blocks;
    std::size_t _bytes = 0;
    std::chrono::steady_clock::time_point _lastKept;
    bool _trimScheduled = false;
};

void* keptScanAllocate(std::size_t bytes) {
    if (void* const kept = KeptScanBlocks::instance().take(bytes)) return kept;
    return scanBlockMap(bytes);
}

void keptScanRelease(void* block, std::size_t bytes) {
    if (!KeptScanBlocks::instance().keep(block, bytes)) ::munmap(block, bytes);
}

// Set once the unmapping worker has ended (at the process's end): blocks given back
// later are unmapped at once.
constinit std::atomic<bool> unmappingEnded{false};

// A multiple of every page size.
constexpr std::size_t kUnmapPieceBytes = std::size_t{1} << 20;

// Unmaps blocks on a thread of its own. Unmapping a block whose pages were all written
// takes milliseconds, and the blocks made ready ahead are given back when a log's
// parsing ends: the load that waits for the parse worker to end must not wait for them.
ReleaseWorker<std::pair<void*, std::size_t>>& blockUnmapping() {
    static ReleaseWorker<std::pair<void*, std::size_t>> worker(
        [](std::pair<void*, std::size_t> block, bool) {
            // A piece at a time: while a range is unmapped, other threads of the process
            // that map memory of their own wait, so no single call may take long.
            auto* const base = static_cast<char*>(block.first);
            for (std::size_t at = 0; at < block.second; at += kUnmapPieceBytes) {
                ::munmap(base + at, std::min(kUnmapPieceBytes, block.second - at));
            }
        },
        unmappingEnded);
    return worker;
}

// A block made ready for a log that ended before using it is not kept: it would stay
// with the process, written but unused, for as long as the log is loaded. It goes
// back to the system on the unmapping worker.
void keptScanReleaseUnused(void* block, std::size_t bytes) {
    if (unmappingEnded || !blockUnmapping().hand({block, bytes})) ::munmap(block, bytes);
}

// The whole pages of the range go back to the system; the block stays mapped.
void keptScanDropUnused(void* at, std::size_t bytes) {
    static const std::uintptr_t page = [] {
        const long size = ::sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<std::uintptr_t>(size) : std::uintptr_t{4096};
    }();
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(at) + page - 1) / page * page;
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(at) + bytes) / page * page;
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}
#endif

}  // namespace

qor::ScanStorageSupply::Memory KeptScanMemory::memory() {
#ifdef __linux__
    return {keptScanAllocate, keptScanRelease, keptScanReleaseUnused, keptScanDropUnused, keptScanPrepare};
#else
    return {};
#endif
}

void KeptScanMemory::trim() {
#ifdef __linux__
    KeptScanBlocks::instance().trim();
#endif
}

std::size_t KeptScanMemory::keptBytes() {
#ifdef __linux__
    return KeptScanBlocks::instance().bytes();
#else
    return 0;
#endif
}

}  // namespace app
