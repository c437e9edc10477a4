#pragma once

#include "VntLib/Data/Type/Region/RegionRecord.h"

namespace qor {

// A region that can be turned about the sensor's origin: rectangle, polygon, arc.
class IRotatable {
public:
    virtual ~IRotatable() = default;
    // A new record turned counter-clockwise by the given degrees (a rectangle
    // gives a polygon); a free region gives itself unchanged.
    virtual MutableRegionPtr rotate(double degrees) = 0;
};

}  // namespace qor
