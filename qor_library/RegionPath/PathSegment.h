#pragma once

#include <array>
#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/PathBounds.h"
#include "RegionPath/PathTransform.h"

namespace qor {

// One piece of a path contour: a straight line, or an arc of the ellipse
// centre + axisU * cos t + axisV * sin t for t from startParam through startParam + sweepParam.
// A circle of radius r in the path's own frame has axisU = (r, 0) and axisV = (0, r), so its
// angles run counter-clockwise from +x when y points up.
class PathSegment {
public:
    enum class Kind { line, arc };

    static PathSegment line(Offset from, Offset to);
    static PathSegment arc(Offset center, Offset axisU, Offset axisV, double startParam, double sweepParam);

    Kind kind() const { return _kind; }
    Offset from() const { return _from; }
    Offset to() const { return _to; }
    Offset center() const { return _center; }
    Offset axisU() const { return _axisU; }
    Offset axisV() const { return _axisV; }
    double startParam() const { return _startParam; }
    double sweepParam() const { return _sweepParam; }

    Offset pointAt(double param) const;
    PathSegment transformed(const PathTransform& transform) const;
    void extendBounds(PathBounds& bounds) const;

    // Signed crossings of the half-line from p towards +x (upward +1, downward -1), counted
    // half-open in y so that joined segments never count a shared end point twice.
    int winding(Offset p) const;

    // Whether p lies on the segment within the distance tolerance.
    bool touches(Offset p, double tolerance) const;

    // Cubic Bezier pieces (control 1, control 2, end) that follow an arc closely, for drawing.
    // A line gives a single straight piece.
    std::vector<std::array<Offset, 3>> cubicApproximation() const;

private:
    // The arc split where its y turns, so that y is monotone on every piece.
    void prepareArc();
    int arcWinding(Offset p) const;
    bool arcTouches(Offset p, double tolerance) const;

    Kind _kind = Kind::line;
    Offset _from;
    Offset _to;
    Offset _center;
    Offset _axisU;
    Offset _axisV;
    double _startParam = 0.0;
    double _sweepParam = 0.0;
    // y(t) = centre.y + _yAmplitude * cos(t - _yPhase)
    double _yAmplitude = 0.0;
    double _yPhase = 0.0;
    double _xExtent = 0.0;
    std::vector<double> _pieceParams;
    std::vector<Offset> _piecePoints;
};

}  // namespace qor
