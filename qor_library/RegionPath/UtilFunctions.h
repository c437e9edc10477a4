#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/RegionPath.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

class StepRangeGeometry;

// Ray and segment helpers of the range computation.
class UtilFunctions {
public:
    // Where the segment p1-p2 crosses the segment from (0, 0) to q (both ends of both count);
    // (0, 0) when they are parallel (|cross| < 1e-6) or do not meet, so (0, 0) also means
    // "no crossing".
    static Offset getIntersection(Offset p1, Offset p2, Offset q) {
        const Offset s = p2 - p1;
        const double den = s.dy * (-q.dx) - s.dx * (-q.dy);
        if (std::abs(den) < 1e-6) {
            return {};
        }
        const double t = (q.dx * p1.dy - q.dy * p1.dx) / den;
        if (t < 0.0 || t > 1.0) {
            return {};
        }
        // u = (s x p1) / den must lie in [0, 1]. Where the answer is clear by a wide margin it is
        // read from the numerator; only near 0 and 1 is the quotient itself compared.
        const double uNumerator = s.dx * p1.dy - s.dy * p1.dx;
        const double n = den > 0.0 ? uNumerator : -uNumerator;
        const double d = std::abs(den);
        if (n < -1e-9 * d || n > (1.0 + 1e-9) * d) {
            return {};
        }
        if (!(n > 1e-9 * d && n < (1.0 - 1e-9) * d)) {
            const double u = uNumerator / den;
            if (u < 0.0 || u > 1.0) {
                return {};
            }
        }
        return p1 + s * t;
    }

    // Whether the region holds the point when probed 0.1 % nearer and 0.1 % farther along the
    // point's own direction: a point on the border counts when the region lies on either side.
    static bool isInPath(const RegionPath& path, Offset point);

    // min(c1, c2) <= p <= max(c1, c2) on both axes.
    static bool isInRect(const IntPoint& point, const IntPoint& corner1, const IntPoint& corner2);

    // The largest min(round(|p|), maxR) of the points whose PointExtension::angle differs from
    // angleRad by less than 1e-6 rad; 0 when there is none.
    static int computeRange45nDeg(const std::vector<IntPoint>& points, double angleRad, int maxR);

    // The entry span (start, end) of points sorted by angle; (0, 0) when it is fewer than
    // three steps or outside the area.
    static std::pair<int, int> computeAreaStepIndexRange(const std::vector<IntPoint>& sortedPoints,
                                                         const StepRangeGeometry& geometry, bool contains);
};

}  // namespace qor
