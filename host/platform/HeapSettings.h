#pragma once

#include <cstddef>

namespace host::platform {

// How the process's allocator treats large blocks. Loading a large scan log moves
// hundreds of megabytes through buffers of a few hundred kilobytes that are made on
// one thread and freed on another; with the allocator's defaults each such buffer is
// mapped fresh from the system and handed back when freed, so every page of it is
// faulted in again. Blocks below kMapAboveBytes come from the heap instead, and the
// heap keeps up to kKeepFreeBytes at its end for reuse.
class HeapSettings {
public:
    static constexpr std::size_t kMapAboveBytes = std::size_t{4} << 20;
    static constexpr std::size_t kKeepFreeBytes = std::size_t{32} << 20;

    // Call once at start, before other threads run. Does nothing where the allocator
    // offers no such settings.
    static void apply();
};

}  // namespace host::platform
