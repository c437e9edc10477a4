#pragma once

#include <chrono>
#include <cstddef>

#include "File/QlxLog/ScanStorageSupply.h"

namespace app {

// Memory for the scan storage of a loaded log, mapped from the system in whole
// blocks (page aligned, small pages); a block made ready ahead has all its pages mapped
// in one call.
//
// A block given back is kept for a while (up to kKeptBytes in all) and handed out
// again before new memory is mapped: the log loaded next, which usually follows the
// one just dropped, then finds its storage already mapped. What is kept goes back to
// the system once no block has been given back for kKeptFor. A block given back
// unused (made ready for a log that ended first) is not kept: a thread of its own
// unmaps it, so the thread that gives it back does not wait. The unused end of a log's
// last block goes back to the system when the log's loading ends.
class KeptScanMemory {
public:
    static constexpr std::size_t kKeptBytes = std::size_t{256} << 20;
    static constexpr std::chrono::milliseconds kKeptFor{10000};

    static qor::ScanStorageSupply::Memory memory();
    // Gives every kept block back to the system now.
    static void trim();
    // Bytes kept for reuse, for tests and figures.
    static std::size_t keptBytes();
};

}  // namespace app
