/*
 * Classifies a line once, in the constructor, as vertical, horizontal or sloped, and each
 * calculation then branches on that status. Crossings treat the line as infinite, while isOnLine
 * limits it to the segment between its two points. The circle intersection joins both views: it
 * solves for the infinite line, then keeps what isOnLine accepts.
 */
#include "VntLib/Utility/Line.h"

#include <algorithm>
#include <cmath>

namespace qor {

Line::Line(IntPoint p1, IntPoint p2) : _p1(p1), _p2(p2) {
    // Equal x is tested first, so two equal points count as vertical. A sloped line therefore has
    // differing x and differing y: its slope is finite and not 0, which getIntersectionPointWithY
    // needs for its division. Example: (0, 1) and (2, 5) give slope -4 / -2 = 2 and intercept 1.
    if (p1.x == p2.x) {
        _status = LineStatus::yParallel;
    } else if (p1.y == p2.y) {
        _status = LineStatus::xParallel;
        _intercept = p1.y;
    } else {
        _status = LineStatus::valid;
        _slope = (static_cast<double>(p1.y) - p2.y) / (static_cast<double>(p1.x) - p2.x);
        _intercept = p1.y - _slope * p1.x;
    }
}

Line Line::fronOffset(const RealPoint& a, const RealPoint& b) { return Line(a.rounded(), b.rounded()); }

RealPoint Line::getIntersectionPointWithXDouble(double x) const {
    switch (_status) {
        case LineStatus::xParallel: return {x, static_cast<double>(_p1.y)};
        case LineStatus::yParallel: return {x, 0.0};
        case LineStatus::valid: break;
    }
    return {x, _slope * x + _intercept};
}

IntPoint Line::getIntersectionPointWithX(int x) const { return getIntersectionPointWithXDouble(x).rounded(); }

IntPoint Line::getIntersectionPointWithY(int y) const {
    switch (_status) {
        case LineStatus::yParallel: return {_p1.x, y};
        // A horizontal line has no single x for a given y, so the larger end stands in.
        // getIntersectionPoint does not reach this case, as it returns early for two horizontal
        // lines.
        case LineStatus::xParallel: return {std::max(_p1.x, _p2.x), y};
        case LineStatus::valid: break;
    }
    return {IntPoint::roundCoordinate((y - _intercept) / _slope), y};
}

std::optional<RealPoint> Line::getIntersectionPoint(const Line& other) const {
    if (_status == other._status && _status != LineStatus::valid) return std::nullopt;
    if (_status == LineStatus::valid && other._status == LineStatus::valid) {
        // Equal slopes, coincident lines included, would divide by zero below. Example of a
        // crossing: y = 2x + 1 and y = -x + 4 give x = (4 - 1) / (2 + 1) = 1 and y = 3.
        if (_slope == other._slope) return std::nullopt;
        const double x = (other._intercept - _intercept) / (_slope - other._slope);
        return RealPoint{x, _slope * x + _intercept};
    }
    // At least one of the two lines is axis-parallel; the crossing comes from it.
    IntPoint p;
    // These branches go through the integer helpers, so the crossing is rounded to whole
    // coordinates, unlike that of two sloped lines.
    if (_status == LineStatus::yParallel) {
        p = other.getIntersectionPointWithX(_p1.x);
    } else if (_status == LineStatus::xParallel) {
        p = other.getIntersectionPointWithY(_p1.y);
    } else if (other._status == LineStatus::yParallel) {
        p = getIntersectionPointWithX(other._p1.x);
    } else {
        p = getIntersectionPointWithY(other._p1.y);
    }
    return RealPoint(p);
}

bool Line::isOnLine(const RealPoint& q) const {
    const double eps = tolerance;
    switch (_status) {
        case LineStatus::yParallel:
            return std::abs(q.x - _p1.x) <= eps && std::min(_p1.y, _p2.y) - eps <= q.y &&
                   q.y <= std::max(_p1.y, _p2.y) + eps;
        case LineStatus::xParallel:
            return std::abs(q.y - _p1.y) <= eps && std::min(_p1.x, _p2.x) - eps <= q.x &&
                   q.x <= std::max(_p1.x, _p2.x) + eps;
        case LineStatus::valid: break;
    }
    const double dx = static_cast<double>(_p2.x) - _p1.x;
    const double dy = static_cast<double>(_p2.y) - _p1.y;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0) return std::abs(q.x - _p1.x) < eps && std::abs(q.y - _p1.y) < eps;
    // t is the position of q's projection along the segment, 0 at p1 and 1 at p2. For (0, 0)–(10,
    // 10) and q = (5, 5) it is 100 / 200 = 0.5.
    const double t = ((q.x - _p1.x) * dx + (q.y - _p1.y) * dy) / lengthSquared;
    if (t < -0.00001 || t > 1.00001) return false;
    const double fx = _p1.x + t * dx - q.x;
    const double fy = _p1.y + t * dy - q.y;
    // Compares the squared distance from q to its projection with the squared tolerance, which
    // saves a square root.
    return fx * fx + fy * fy < 1.0000000000000002e-10;
}

std::vector<RealPoint> Line::getIntersectionWithArcAtOrigin(double radius) const {
    std::vector<RealPoint> candidates;
    const double r2 = radius * radius;
    switch (_status) {
        case LineStatus::xParallel: {
            const double y0 = _p1.y;
            const double rest = r2 - y0 * y0;
            // A negative rest means the circle does not reach the line. For x = 3 and radius 5 the
            // rest is 16, giving (3, 4) and (3, -4).
            if (rest >= 0) {
                candidates.push_back({std::sqrt(rest), y0});
                candidates.push_back({-std::sqrt(rest), y0});
            }
            break;
        }
        case LineStatus::yParallel: {
            const double x0 = _p1.x;
            const double rest = r2 - x0 * x0;
            if (rest >= 0) {
                candidates.push_back({x0, std::sqrt(rest)});
                candidates.push_back({x0, -std::sqrt(rest)});
            }
            break;
        }
        case LineStatus::valid: {
            const double a = _slope;
            const double b = _intercept;
            const double c = 2 * a * b;
            const double d = 1 + a * a;
            // Putting y = ax + b into x² + y² = r² gives d·x² + c·x + (b² - r²) = 0. For y = x + 1
            // and radius 5 the discriminant is 4 - 8 · (1 - 25) = 196, so x is 3 or -4 and the
            // points are (3, 4) and (-4, -3).
            const double discriminant = c * c - 4 * d * (b * b - r2);
            if (discriminant < 0) return {};
            for (const double s : {1.0, -1.0}) {
                const double x = (-c + s * std::sqrt(discriminant)) / (2 * d);
                candidates.push_back({x, a * x + b});
            }
            break;
        }
    }
    std::vector<RealPoint> points;
    for (const auto& q : candidates) {
        // The candidates lie on the infinite line; only those on the segment are returned.
        if (isOnLine(q)) points.push_back(q);
    }
    return points;
}

}  // namespace qor
