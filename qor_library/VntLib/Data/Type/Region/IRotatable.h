#pragma once

#include "VntLib/Data/Type/Region/RegionRecord.h"

namespace qor {

// A region that can be turned about the sensor's origin: rectangle, polygon, arc.
class IRotatable {
public:
    virtual ~IRotatable() = default;
    // A new record turned counter-clockwise by the given degrees (a rectangle
    // gives a polygon). An arc or a polygon turned by 0 degrees is unchanged, and a free region
    // is never turned (its ranges are what the sensor holds; turned through its outline they
    // would lose their near distances).
    virtual MutableRegionPtr rotate(double degrees) = 0;
};

}  // namespace qor
