#pragma once

#include <functional>
#include <vector>

#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Type/Region/Pair.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

class RayLineClassifier;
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
    // The same, with whether the region holds the sensor asked of holdsSensor (where that takes a
    // while: it is asked while the path is prepared for the steps).
    static RangeList scan(const StepRangeGeometry& geometry, const RegionPath& path,
                          const std::vector<IntPoint>& storedVertices, const std::vector<IntPoint>& sortedVertices,
                          const std::vector<IntPoint>& spanVertices, bool shifted,
                          const std::function<bool()>& holdsSensor);

private:
    // Steps start to end (at least two), with the classifier of the region's path.
    static RangeList scanSpan(const StepRangeGeometry& geometry, const RegionPath& path,
                              const RayLineClassifier& classifier, const std::vector<IntPoint>& storedVertices,
                              const std::vector<IntPoint>& sortedVertices, int start, int end, bool shifted,
                              bool contains);
};

}  // namespace qor
