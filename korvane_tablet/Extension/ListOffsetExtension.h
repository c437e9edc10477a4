#pragma once

#include <vector>

#include "RegionPath/ListOffsetExtension.h"
#include "VntLib/Utility/IntPoint.h"

namespace app {

// Sorting and searching lists of offsets (sortByAngle, sortAngle, indexOfWithTol, distance,
// getQuadrants, getBiggestYValue, getLongestDistance from the device library) and toPointList.
class ListOffsetExtension : public qor::ListOffsetExtension {
public:
    // Each coordinate rounded to the nearest integer, halves away from zero.
    static std::vector<qor::IntPoint> toPointList(const std::vector<qor::Offset>& offsets);
};

}  // namespace app
