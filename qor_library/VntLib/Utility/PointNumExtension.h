#pragma once

#include "VntLib/Utility/IntPoint.h"
#include "VntLib/Utility/RealPoint.h"

namespace qor {

// Rotation of one point about the sensor's origin (0, 0), counter-clockwise
// for a positive angle in radians.
class PointNumExtension {
public:
    // (x·cos θ − y·sin θ, x·sin θ + y·cos θ), not rounded.
    static RealPoint rotateRad(const RealPoint& point, double theta);
    // The same with both coordinates rounded, halves away from zero.
    static IntPoint rotateRadAsInt(const IntPoint& point, double theta);
};

}  // namespace qor
