#pragma once

#include "VntLib/Utility/IntPoint.h"

namespace qor {

// A point of the sensor plane in millimetres with real coordinates.
struct RealPoint {
    double x = 0.0;
    double y = 0.0;

    RealPoint() = default;
    RealPoint(double px, double py) : x(px), y(py) {}
    explicit RealPoint(const IntPoint& p) : x(p.x), y(p.y) {}

    friend bool operator==(const RealPoint&, const RealPoint&) = default;

    IntPoint rounded() const { return IntPoint::rounded(x, y); }
};

}  // namespace qor
