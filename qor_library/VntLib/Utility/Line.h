#pragma once

#include <optional>
#include <vector>

#include "VntLib/Utility/IntPoint.h"
#include "VntLib/Utility/LineStatus.h"
#include "VntLib/Utility/RealPoint.h"

namespace qor {

// A straight line through two integer points: an infinite line for the crossings,
// the segment p1–p2 for isOnLine. Not changed after construction.
class Line {
public:
    // Tolerance of isOnLine.
    static constexpr double tolerance = 0.00001;

    Line(IntPoint p1, IntPoint p2);

    // The line through the two points rounded to integer points.
    static Line fronOffset(const RealPoint& a, const RealPoint& b);

    const IntPoint& p1() const { return _p1; }
    const IntPoint& p2() const { return _p2; }
    // (p1.y − p2.y) / (p1.x − p2.x) for a sloped line, 0 otherwise.
    double slope() const { return _slope; }
    // p1.y − slope × p1.x sloped, p1.y horizontal, 0 vertical.
    double intercept() const { return _intercept; }
    LineStatus status() const { return _status; }

    // (x, p1.y) horizontal, (x, slope × x + intercept) otherwise; a vertical line gives (x, 0).
    RealPoint getIntersectionPointWithXDouble(double x) const;
    // The same, both coordinates rounded.
    IntPoint getIntersectionPointWithX(int x) const;
    // (p1.x, y) vertical; (round((y − intercept) / slope), y) sloped; (max(p1.x, p2.x), y) horizontal.
    IntPoint getIntersectionPointWithY(int y) const;
    // Where the two infinite lines cross; nothing for parallel lines.
    std::optional<RealPoint> getIntersectionPoint(const Line& other) const;
    // Whether the point lies on the segment p1–p2 within the tolerance.
    bool isOnLine(const RealPoint& q) const;
    // The 0, 1 or 2 points where the circle of that radius around (0, 0) meets the
    // segment (a touching point comes back twice).
    std::vector<RealPoint> getIntersectionWithArcAtOrigin(double radius) const;

private:
    IntPoint _p1;
    IntPoint _p2;
    double _slope = 0.0;
    double _intercept = 0.0;
    LineStatus _status = LineStatus::yParallel;
};

}  // namespace qor
