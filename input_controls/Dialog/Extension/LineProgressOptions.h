#pragma once

namespace inputs {

// Named options of a line progress.
struct LineProgressOptions {
    // How many step results make one unit of progress (at least 1).
    int perIncrement = 1;
    bool visibleCancel = true;
};

}  // namespace inputs
