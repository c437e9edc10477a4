#pragma once

#include <vector>

#include "RegionPath/Offset.h"
#include "VntLib/Utility/IntPoint.h"

namespace app {

// Lists of integer points; each operation gives a new list.
class ListPointExtension {
public:
    // Rotation about the origin by the angle, each coordinate rounded halves away from zero.
    static std::vector<qor::IntPoint> rotateRad(const std::vector<qor::IntPoint>& points, double rad);
    // (x, y) -> (-x, y)
    static std::vector<qor::IntPoint> flipLR(const std::vector<qor::IntPoint>& points);
    static std::vector<qor::Offset> toOffsetList(const std::vector<qor::IntPoint>& points);
    // Each point as (|p| cos t, |p| sin t) with t its angle by the device library's point-angle
    // rule (PointExtension::angle: on the y axis pi/2 or 3pi/2, the origin pi/2).
    static std::vector<qor::Offset> toCartesian(const std::vector<qor::IntPoint>& points);
};

}  // namespace app
