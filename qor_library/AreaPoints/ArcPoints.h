#pragma once

#include <vector>

#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Utility/RealPoint.h"

namespace qor {

class ArcPoints {
public:
    // The end points for the start angle, then the end angle:
    // (round(radius × cos a), round(radius × sin a)) + (−shiftY, shiftX).
    static std::vector<IntPoint> get(const RegionArcRecord& region);
    // The same two points, not rounded.
    static std::vector<RealPoint> getFloating(const RegionArcRecord& region);
};

}  // namespace qor
