#pragma once

#include <vector>

#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Type/Region/Pair.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

class StepRangeGeometry;

// The per-step ray cast shared by polygon and rectangle regions: every step of the span is
// crossed with every pair of the angle-sorted vertices, each crossing is pulled back to the
// maximum range and kept when the region holds it; the nearest and farthest kept crossings
// give the step's (near, far).
class StepRayScan {
public:
    static RangeList scan(const StepRangeGeometry& geometry, const RegionPath& path,
                          const std::vector<IntPoint>& storedVertices, const std::vector<IntPoint>& sortedVertices,
                          const std::vector<IntPoint>& spanVertices, bool shifted, bool contains);
};

}  // namespace qor
