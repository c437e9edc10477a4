#pragma once

#include <chrono>

namespace app {

// The pace of reference generation: one tick of the wait dialog (the wait lasts
// (scan_skip_count + 1) × 7 ticks) and the pause between two completion checks.
struct ReferenceGenerationTiming {
    std::chrono::milliseconds tick{1000};
    std::chrono::milliseconds checkPause{1000};
};

}  // namespace app
