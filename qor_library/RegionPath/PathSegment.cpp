/*
 * Represents one piece of a contour, either a straight line or an elliptical arc given as center +
 * axisU * cos(t) + axisV * sin(t). Creating or transforming an arc runs prepareArc, which splits
 * it where y turns round, and the winding count relies on those pieces. Winding counts signed
 * crossings of the ray from the point towards +x, and summing it over a closed contour gives the
 * winding number. The touch test is separate and works with a tolerance, and cubicApproximation
 * turns either kind into Bezier pieces.
 */
#include "RegionPath/PathSegment.h"
#include "Common/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

namespace {


// > 0 when p lies left of the directed line a -> b.
double isLeft(Offset a, Offset b, Offset p) {
    return (b.dx - a.dx) * (p.dy - a.dy) - (p.dx - a.dx) * (b.dy - a.dy);
}

// An upward line includes its lower end and excludes its upper one, and a downward line likewise,
// so a vertex shared by two lines is not counted twice and horizontal lines count 0. For a = (10,
// 0), b = (10, 10), the point (0, 0) gives 1 and (0, 10) gives 0.
int lineWinding(Offset a, Offset b, Offset p) {
    if (a.dy <= p.dy) {
        if (b.dy > p.dy && isLeft(a, b, p) > 0.0) {
            return 1;
        }
    } else if (b.dy <= p.dy && isLeft(a, b, p) < 0.0) {
        return -1;
    }
    return 0;
}

bool lineTouches(Offset a, Offset b, Offset p, double tolerance) {
    if (p.dx < std::min(a.dx, b.dx) - tolerance || p.dx > std::max(a.dx, b.dx) + tolerance ||
        p.dy < std::min(a.dy, b.dy) - tolerance || p.dy > std::max(a.dy, b.dy) + tolerance) {
        return false;
    }
    const Offset d = b - a;
    const double lengthSquared = d.distanceSquared();
    // A line of zero length has no direction to project on, and the division below would fail.
    if (lengthSquared == 0.0) {
        return (p - a).distanceSquared() <= tolerance * tolerance;
    }
    // Clamping keeps the nearest point on the segment rather than on the infinite line through it.
    const double t = std::clamp(((p.dx - a.dx) * d.dx + (p.dy - a.dy) * d.dy) / lengthSquared, 0.0, 1.0);
    const Offset nearest = a + d * t;
    return (p - nearest).distanceSquared() <= tolerance * tolerance;
}

}  // namespace

PathSegment PathSegment::line(Offset from, Offset to) {
    PathSegment s;
    s._kind = Kind::line;
    s._from = from;
    s._to = to;
    return s;
}

PathSegment PathSegment::arc(Offset center, Offset axisU, Offset axisV, double startParam, double sweepParam) {
    PathSegment s;
    s._kind = Kind::arc;
    s._center = center;
    s._axisU = axisU;
    s._axisV = axisV;
    s._startParam = startParam;
    s._sweepParam = sweepParam;
    // The end points must be set before prepareArc, which copies them into the piece list.
    s._from = s.pointAt(startParam);
    s._to = s.pointAt(startParam + sweepParam);
    s.prepareArc();
    return s;
}

void PathSegment::prepareArc() {
    _pieceParams.clear();
    _piecePoints.clear();
    // The y part axisU.dy * cos(t) + axisV.dy * sin(t) equals _yAmplitude * cos(t - _yPhase);
    // _xExtent is the same amplitude for x.
    _yAmplitude = std::sqrt(_axisU.dy * _axisU.dy + _axisV.dy * _axisV.dy);
    _xExtent = std::sqrt(_axisU.dx * _axisU.dx + _axisV.dx * _axisV.dx);
    // A flat or empty arc crosses no horizontal ray, and the piece lists left empty make
    // arcWinding return 0.
    if (_yAmplitude == 0.0 || _sweepParam == 0.0) {
        return;
    }
    _yPhase = std::atan2(_axisV.dy, _axisU.dy);
    const double t0 = _startParam;
    const double t1 = _startParam + _sweepParam;
    const double lo = std::min(t0, t1);
    const double hi = std::max(t0, t1);
    std::vector<double> splits;
    // y turns round at _yPhase + j * pi, and j starts at the first such value above lo. For a
    // circle with axes (r, 0) and (0, r) the phase is pi/2, so an arc from 0 to pi is split once,
    // at pi/2.
    for (double j = std::floor((lo - _yPhase) / kPi) + 1.0; splits.size() < 64; j += 1.0) {
        const double t = _yPhase + j * kPi;
        if (t >= hi) {
            break;
        }
        if (t > lo) {
            splits.push_back(t);
        }
    }
    // The splits were collected in ascending order, but a negative sweep runs downwards, and the
    // pieces must follow the direction of travel.
    if (_sweepParam < 0.0) {
        std::reverse(splits.begin(), splits.end());
    }
    _pieceParams.push_back(t0);
    _piecePoints.push_back(_from);
    for (double t : splits) {
        _pieceParams.push_back(t);
        _piecePoints.push_back(pointAt(t));
    }
    _pieceParams.push_back(t1);
    _piecePoints.push_back(_to);
}

Offset PathSegment::pointAt(double param) const {
    if (_kind == Kind::line) {
        return _from + (_to - _from) * param;
    }
    const double c = std::cos(param);
    const double s = std::sin(param);
    return {_center.dx + _axisU.dx * c + _axisV.dx * s, _center.dy + _axisU.dy * c + _axisV.dy * s};
}

PathSegment PathSegment::transformed(const PathTransform& transform) const {
    PathSegment s = *this;
    s._from = transform.map(_from);
    s._to = transform.map(_to);
    if (_kind == Kind::arc) {
        s._center = transform.map(_center);
        s._axisU = transform.mapVector(_axisU);
        s._axisV = transform.mapVector(_axisV);
        // Amplitude, phase and split points depend on the axes, so they are rebuilt. The start and
        // sweep parameters stay valid, since the mapped axes also carry a mirroring.
        s.prepareArc();
        // The end points stay those of the transformed contour, so joints keep matching.
        if (!s._piecePoints.empty()) {
            s._piecePoints.front() = s._from;
            s._piecePoints.back() = s._to;
        }
    }
    return s;
}

void PathSegment::extendBounds(PathBounds& bounds) const {
    bounds.add(_from);
    bounds.add(_to);
    if (_kind == Kind::arc) {
        // The whole ellipse's box: a safe enclosure of any of its arcs.
        const double ex = std::hypot(_axisU.dx, _axisV.dx);
        const double ey = std::hypot(_axisU.dy, _axisV.dy);
        bounds.add(Offset{_center.dx - ex, _center.dy - ey});
        bounds.add(Offset{_center.dx + ex, _center.dy + ey});
    }
}

int PathSegment::winding(Offset p) const {
    if (_kind == Kind::line) {
        return lineWinding(_from, _to, p);
    }
    return arcWinding(p);
}

int PathSegment::arcWinding(Offset p) const {
    // Each y-monotone piece is counted like a line between its end points.
    if (_piecePoints.size() < 2 || _center.dx + _xExtent < p.dx) {
        return 0;
    }
    int result = 0;
    bool solved = false;
    double alpha = 0.0;
    for (std::size_t i = 0; i + 1 < _piecePoints.size(); ++i) {
        const double ya = _piecePoints[i].dy;
        const double yb = _piecePoints[i + 1].dy;
        int direction = 0;
        // The same half-open rule as in lineWinding, so joints between arcs and lines count
        // consistently.
        if (ya <= p.dy && yb > p.dy) {
            direction = 1;
        } else if (yb <= p.dy && ya > p.dy) {
            direction = -1;
        } else {
            continue;
        }
        if (!solved) {
            // The angle from the phase at which the ellipse reaches p.dy is the same for all
            // pieces, so it is solved once, and only when a piece crosses.
            alpha = std::acos(std::clamp((p.dy - _center.dy) / _yAmplitude, -1.0, 1.0));
            solved = true;
        }
        const double mid = 0.5 * (_pieceParams[i] + _pieceParams[i + 1]);
        const double turns = std::floor((mid - _yPhase) / kTwoPi);
        const double phase = mid - _yPhase - turns * kTwoPi;
        // In the first half turn after the phase y falls and the crossing is at +alpha; in the
        // second it rises and the crossing is at -alpha. For a circle of radius 10 around the
        // origin, an arc from 0 to pi and p = (0, 5), alpha is pi/3: the first piece crosses at
        // pi/6 with x about 8.66 and counts 1, the second at 5*pi/6 with x about -8.66 and does
        // not count.
        const double root =
            phase < kPi ? _yPhase + alpha + turns * kTwoPi : _yPhase - alpha + (turns + 1.0) * kTwoPi;
        const double x = _center.dx + _axisU.dx * std::cos(root) + _axisV.dx * std::sin(root);
        if (x > p.dx) {
            result += direction;
        }
    }
    return result;
}

bool PathSegment::touches(Offset p, double tolerance) const {
    if (_kind == Kind::line) {
        return lineTouches(_from, _to, p, tolerance);
    }
    return arcTouches(p, tolerance);
}

bool PathSegment::arcTouches(Offset p, double tolerance) const {
    const double tol2 = tolerance * tolerance;
    if ((p - _from).distanceSquared() <= tol2 || (p - _to).distanceSquared() <= tol2) {
        return true;
    }
    const double det = _axisU.dx * _axisV.dy - _axisV.dx * _axisU.dy;
    // Parallel or zero axes cannot be inverted, so for such an arc only the end points tested
    // above can match.
    if (std::abs(det) < 1e-18) {
        return false;
    }
    const Offset d = p - _center;
    // Solves d = a * axisU + b * axisV; the point is on the ellipse when a * a + b * b is 1.
    const double a = (d.dx * _axisV.dy - _axisV.dx * d.dy) / det;
    const double b = (_axisU.dx * d.dy - _axisU.dy * d.dx) / det;
    // Turns the deviation from 1 back into a length. On a circle of radius 100, a point at
    // distance 101 gives 0.01 * 100 = 1.
    const double scale = std::sqrt(std::abs(det));
    if (std::abs(std::sqrt(a * a + b * b) - 1.0) * scale > tolerance) {
        return false;
    }
    if (std::abs(_sweepParam) >= kTwoPi) {
        return true;
    }
    const double lo = std::min(_startParam, _startParam + _sweepParam);
    // The angle is measured from the lower end of the sweep and wrapped into one turn, so the test
    // works for both directions.
    double offset = std::fmod(std::atan2(b, a) - lo, kTwoPi);
    if (offset < 0.0) {
        offset += kTwoPi;
    }
    return offset <= std::abs(_sweepParam) + tolerance / scale;
}

std::vector<std::array<Offset, 3>> PathSegment::cubicApproximation() const {
    std::vector<std::array<Offset, 3>> pieces;
    if (_kind == Kind::line) {
        pieces.push_back({_from + (_to - _from) * (1.0 / 3.0), _from + (_to - _from) * (2.0 / 3.0), _to});
        return pieces;
    }
    // No piece spans more than a quarter turn: a sweep of 3*pi/4 gives two. The small subtraction
    // stops rounding from adding a piece to an exact multiple, and the minimum of 1 covers a zero
    // sweep.
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(_sweepParam) / (kPi / 2.0) - 1e-12)));
    const double step = _sweepParam / n;
    // Handle length for a cubic that follows the arc; it takes the sign of the step, so negative
    // sweeps need no extra case.
    const double h = 4.0 / 3.0 * std::tan(step / 4.0);
    auto derivative = [this](double t) {
        const double c = std::cos(t);
        const double s = std::sin(t);
        return Offset{-_axisU.dx * s + _axisV.dx * c, -_axisU.dy * s + _axisV.dy * c};
    };
    Offset start = _from;
    for (int i = 0; i < n; ++i) {
        const double ta = _startParam + step * i;
        const double tb = (i + 1 == n) ? _startParam + _sweepParam : ta + step;
        // The last piece ends exactly on the stored end point, so no gap opens towards the next
        // segment.
        const Offset end = (i + 1 == n) ? _to : pointAt(tb);
        pieces.push_back({start + derivative(ta) * h, end - derivative(tb) * h, end});
        start = end;
    }
    return pieces;
}

}  // namespace qor
