#pragma once

#include "File/QlxLog/ScanStorageSupply.h"

namespace app {

// Memory for the scan storage of a loaded log, asked of the system in large-page
// aligned blocks marked for large pages: mapping a block then takes a few faults
// instead of one per small page. Where the system gives no large pages the blocks are
// ordinary memory.
class LargePageMemory {
public:
    static qor::ScanStorageSupply::Memory memory();
};

}  // namespace app
