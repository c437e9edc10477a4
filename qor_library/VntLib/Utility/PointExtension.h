#pragma once

#include "VntLib/Utility/IntPoint.h"

namespace qor {

// Direction and length of an integer point seen from the sensor.
class PointExtension {
public:
    // Radians in (−π/2, 3π/2]: on the y axis π/2 (y ≥ 0, the origin included)
    // or 3π/2 (y < 0); otherwise atan(y / x), plus π when x < 0.
    static double angle(const IntPoint& point);
    // The length √(x² + y²), rounded.
    static int distance(const IntPoint& point);
    // The unrounded length.
    static double length(const IntPoint& point);
};

}  // namespace qor
