#pragma once

#include <string_view>

namespace app {

// How successive taught scans are merged.
enum class TeachingMerge { average, minimum };

// The merge whose name is the text; any other text gives average.
inline TeachingMerge teachingMergeByName(std::string_view name) {
    return name == "minimum" ? TeachingMerge::minimum : TeachingMerge::average;
}

inline std::string_view teachingMergeName(TeachingMerge merge) {
    return merge == TeachingMerge::minimum ? "minimum" : "average";
}

}  // namespace app
