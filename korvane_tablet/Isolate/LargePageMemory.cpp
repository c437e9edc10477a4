#include "Isolate/LargePageMemory.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace app {

namespace {

#ifdef __linux__
constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

void* largePageAllocate(std::size_t bytes) {
    // Map a large page more than asked and trim both ends, so the block starts on a
    // large-page boundary.
    const std::size_t mapped = bytes + kLargePageBytes;
    void* const region = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(region);
    const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~(std::uintptr_t{kLargePageBytes} - 1);
    if (aligned > start) ::munmap(region, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + bytes) ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    void* const block = reinterpret_cast<void*>(aligned);
    // Only advice: without large pages the block is ordinary memory.
    ::madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void largePageRelease(void* block, std::size_t bytes) { ::munmap(block, bytes); }
#endif

}  // namespace

qor::ScanStorageSupply::Memory LargePageMemory::memory() {
#ifdef __linux__
    return {largePageAllocate, largePageRelease};
#else
    return {};
#endif
}

}  // namespace app
