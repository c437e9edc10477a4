/*
 * Point tests and angle lookups on vertices around the origin, which turn geometry into ranges and
 * step entries. The functions keep no state; computeAreaStepIndexRange() relies on its caller
 * having sorted the points by angle.
 */
#include "RegionPath/UtilFunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Common/Rounding.h"
#include "RegionPath/StepRangeGeometry.h"
#include "VntLib/Utility/PointExtension.h"

namespace qor {

bool UtilFunctions::isInPath(const RegionPath& path, Offset point) {
    // 0.999 * |p| * (cos a, sin a) with a = atan2(p), that is 0.999 * p.
    return path.contains(point * 0.999) || path.contains(point * 1.001);
}

// The corners may be given in either order, and points on the edges count as inside.
bool UtilFunctions::isInRect(const IntPoint& point, const IntPoint& corner1, const IntPoint& corner2) {
    return std::min(corner1.x, corner2.x) <= point.x && point.x <= std::max(corner1.x, corner2.x) &&
           std::min(corner1.y, corner2.y) <= point.y && point.y <= std::max(corner1.y, corner2.y);
}

int UtilFunctions::computeRange45nDeg(const std::vector<IntPoint>& points, double angleRad, int maxR) {
    int best = 0;
    for (const IntPoint& p : points) {
        // The difference is not wrapped, so angleRad must use the same turn as
        // PointExtension::angle; a value 2 pi away matches nothing.
        if (std::abs(PointExtension::angle(p) - angleRad) < 1e-6) {
            best = std::max(best, std::min(PointExtension::distance(p), maxR));
        }
    }
    return best;
}

std::pair<int, int> UtilFunctions::computeAreaStepIndexRange(const std::vector<IntPoint>& sortedPoints,
                                                             const StepRangeGeometry& geometry, bool contains) {
    if (geometry.totalSteps() <= 0 || sortedPoints.empty()) {
        return {0, 0};
    }
    const double degreesPerStep = 360.0 / geometry.totalSteps();
    // Entry 0 lies at the front offset. With 1440 steps a step is 0.25 degrees, so a front offset
    // of -45 puts a point at 0 degrees on entry 180.
    auto entryOf = [&](const IntPoint& p) {
        const double degrees = PointExtension::angle(p) * 180.0 / std::numbers::pi;
        return roundToInt((degrees - geometry.frontOffsetDegrees()) / degreesPerStep);
    };
    const int kf = entryOf(sortedPoints.front());
    const int kl = entryOf(sortedPoints.back());
    const int n = geometry.entryCount();
    // The unclamped entries are tested first: 10 and 11 give (0, 0), while -5 and 20 overlap the
    // area and are clamped to 0 and 20. contains widens the span to the whole area only after this
    // test passes.
    if (kl - kf > 1 && kl >= 0 && kf <= n - 1) {
        const int start = contains ? 0 : std::max(kf, 0);
        const int end = contains ? n - 1 : std::min(kl, n - 1);
        return {start, end};
    }
    return {0, 0};
}

}  // namespace qor
