#pragma once

#include <cstddef>

namespace host::platform {

// How the process's allocator treats large blocks. Loading a large scan log moves
// hundreds of megabytes through buffers of a few hundred kilobytes that are made on
// one thread and freed on another; with the allocator's defaults each such buffer is
// mapped fresh from the system and handed back when freed, so every page of it is
// faulted in again. Blocks below kMapAboveBytes come from the heap instead, and while
// a file is read in batches the heap keeps up to kKeepFreeWhileReadingBytes at its end
// for reuse: a reader that the parser keeps up with frees each batch before it makes
// the next, at the heap's end.
//
// Otherwise a heap keeps at most kKeepFreeBytes there. A thread's heap other than the
// first one gives its free end back only when a free leaves more than that there
// (trimming the heaps does not reach it): once the reading has ended, the batches still
// in flight give their memory back as they are freed, instead of staying with the
// process for as long as the log is loaded.
class HeapSettings {
public:
    static constexpr std::size_t kMapAboveBytes = std::size_t{4} << 20;
    static constexpr std::size_t kKeepFreeWhileReadingBytes = std::size_t{32} << 20;
    static constexpr std::size_t kKeepFreeBytes = std::size_t{4} << 20;

    // Call once at start, before other threads run. Does nothing where the allocator
    // offers no such settings.
    static void apply();

    // A file is read in batches from now on, and has been read (counted: readings may
    // overlap). Nothing happens unless apply() was called.
    static void readingBegins();
    static void readingEnded();
};

}  // namespace host::platform
