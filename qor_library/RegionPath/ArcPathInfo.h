#pragma once

#include <vector>

#include "RegionPath/Offset.h"

namespace qor {

// Derived data of one arc, from its origin offset and its two end points (plane coordinates).
struct ArcPathInfo {
    ArcPathInfo(Offset origin, const std::vector<Offset>& endPoints);

    // The square of side 2 * radius centred on (0, 0) on which the arc is drawn.
    Offset rectTopLeft;
    Offset rectBottomRight;
    Offset startPosition;  // first end point - origin
    double radius = 0.0;   // |startPosition|
    double startRad = 0.0; // the smaller end angle
    double sweepRad = 0.0; // larger - smaller, never negative

    // Direction of an end point from the origin, counter-clockwise from +x, in [-pi/2, 3pi/2);
    // a point straight behind the origin reads 3pi/2.
    static double endAngle(Offset relative);
};

}  // namespace qor
