#pragma once

#include <map>
#include <vector>

#include "RegionPath/PointInfo.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

// Reduces a long vertex list to at most 29 of its points (so that an outline closed by the
// sensor origin fits a polygon region of 30 vertices). Points are selected, never moved, and
// keep the order of the input.
class AdjustData {
public:
    static constexpr std::size_t kFewestReduced = 30;
    static constexpr std::size_t kMostKept = 29;
    static constexpr double kStraightAngle = 2.96705972839036;  // 170 degrees

    // Fewer than 30 points (after removing duplicates) come back unchanged (duplicates
    // removed); otherwise a duplicate-free sub-list of at most 29 points in input order.
    static std::vector<IntPoint> decimatePoints(const std::vector<IntPoint>& points);

    // Best-first Ramer-Douglas-Peucker selection of at most 29 points, in input order. The
    // selection ends early once every remaining point lies on the line of its range.
    static std::vector<IntPoint> decimateByRDP(const std::vector<IntPoint>& points);

    // Drops middle points whose angle between their input neighbours is 170 degrees or more
    // (or undefined, when a neighbour coincides with the point).
    static std::vector<IntPoint> decimateByAngle(const std::vector<IntPoint>& points);

    // Distance of p from the line through a and b; 0 when a and b coincide.
    static double getPerpendicularDistance(const IntPoint& p, const IntPoint& a, const IntPoint& b);

private:
    static PointInfo _searchFarthestPoint(const std::vector<IntPoint>& points, int start, int end);
    static std::vector<IntPoint> _sortMapByKey(const std::map<int, IntPoint>& kept);
};

}  // namespace qor
