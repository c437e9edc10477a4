#pragma once

#include <vector>

namespace qor {

// One run of consecutive non-empty reference steps: its first step, the step
// after its last, and its steps in state edit, ascending.
struct ReferenceRangeGroup {
    int startIndex = 0;
    int endIndex = 0;
    std::vector<int> editedIndices{};

    bool operator==(const ReferenceRangeGroup&) const = default;
};

}  // namespace qor
