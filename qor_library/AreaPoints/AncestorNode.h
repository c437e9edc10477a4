#pragma once

#include <span>
#include <string>

#include "VntLib/Data/Type/Region/RegionType.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

// One region before the region being limited: its type and a view of its vertex
// list (which the caller keeps alive while the node is used).
struct AncestorNode {
    RegionType type = RegionType::free;
    std::span<const IntPoint> vertices;

    // For diagnostics: "RegionType.arc : 1500" (the y of the first vertex, if any).
    std::string toString() const;
};

}  // namespace qor
