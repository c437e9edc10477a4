/*
 * Keeps a plane region as contours of lines and arcs, optionally joined with a combination of two
 * other paths, and tells where a point lies in it. The drawing calls append segments to the last
 * contour and widen the contour bounds as they go; _needsMove and _lastMove carry the pen state
 * between them. Combining nests whole paths, so a region becomes a tree. Locating a point walks
 * that tree, using the stored bounds to turn far points away early.
 */
#include "RegionPath/RegionPath.h"

#include <algorithm>
#include <numbers>

namespace qor {

namespace {

// A contour with a start but no segments adds nothing, as in the drawing calls, where the start
// counts only once a segment follows.
PathBounds boundsOf(const std::vector<PathContour>& contours) {
    PathBounds bounds;
    for (const PathContour& c : contours) {
        if (c.segments.empty()) {
            continue;
        }
        bounds.add(c.start);
        for (const PathSegment& s : c.segments) {
            s.extendBounds(bounds);
        }
    }
    return bounds;
}

}  // namespace

// After a close, drawing goes on in a new contour from the start of the closed one: a line drawn
// after closing a contour begun at (1, 1) starts at (1, 1).
PathContour& RegionPath::currentContour() {
    if (_needsMove || _contours.empty()) {
        _contours.push_back(PathContour{_lastMove, {}, false});
        _needsMove = false;
    }
    return _contours.back();
}

void RegionPath::moveTo(Offset point) {
    // Repeated moves shift the start of the still empty contour, so they leave no row of empty
    // contours behind.
    if (!_needsMove && !_contours.empty() && _contours.back().segments.empty()) {
        _contours.back().start = point;
    } else {
        _contours.push_back(PathContour{point, {}, false});
    }
    _needsMove = false;
    _lastMove = point;
}

void RegionPath::lineTo(Offset point) {
    PathContour& contour = currentContour();
    const PathSegment segment = PathSegment::line(contour.end(), point);
    // The start enters the bounds with the first segment, so a bare move never widens them.
    if (contour.segments.empty()) {
        _contourBounds.add(contour.start);
    }
    contour.segments.push_back(segment);
    segment.extendBounds(_contourBounds);
}

void RegionPath::arcTo(Offset center, double radiusX, double radiusY, double startRad, double sweepRad) {
    const PathSegment arc = PathSegment::arc(center, {radiusX, 0.0}, {0.0, radiusY}, startRad, sweepRad);
    // Unlike a line, an arc drawn after a close starts at its own first point and not at
    // _lastMove.
    if (_needsMove || _contours.empty()) {
        moveTo(arc.from());
    }
    PathContour& contour = _contours.back();
    if (contour.segments.empty()) {
        _contourBounds.add(contour.start);
    }
    // A line bridges any gap from the pen to the arc, keeping the contour connected.
    if (!(contour.end() == arc.from())) {
        const PathSegment join = PathSegment::line(contour.end(), arc.from());
        contour.segments.push_back(join);
        join.extendBounds(_contourBounds);
    }
    contour.segments.push_back(arc);
    arc.extendBounds(_contourBounds);
}

void RegionPath::addOval(Offset center, double radiusX, double radiusY) {
    const PathSegment arc =
        PathSegment::arc(center, {radiusX, 0.0}, {0.0, radiusY}, 0.0, 2.0 * std::numbers::pi);
    // A full turn is a finished contour, so it is added as closed and whatever is drawn next
    // begins another.
    _contours.push_back(PathContour{arc.from(), {arc}, true});
    _contourBounds.add(arc.from());
    arc.extendBounds(_contourBounds);
    _needsMove = true;
    _lastMove = arc.from();
}

void RegionPath::addRect(Offset corner1, Offset corner2) {
    // Sorting the coordinates gives every rectangle the same turning sense whichever opposite
    // corners are passed, so the windings of overlapping rectangles add up instead of cancelling.
    const double left = std::min(corner1.dx, corner2.dx);
    const double right = std::max(corner1.dx, corner2.dx);
    const double top = std::min(corner1.dy, corner2.dy);
    const double bottom = std::max(corner1.dy, corner2.dy);
    moveTo({left, top});
    _needsMove = false;
    lineTo({right, top});
    lineTo({right, bottom});
    lineTo({left, bottom});
    close();
}

void RegionPath::close() {
    if (_needsMove || _contours.empty()) {
        return;
    }
    // No closing segment is stored; locateInContours supplies the missing line itself. A second
    // close in a row does nothing.
    _contours.back().closed = true;
    _needsMove = true;
    _lastMove = _contours.back().start;
}

RegionPath RegionPath::shifted(Offset by) const {
    return transformed(PathTransform::translation(by));
}

RegionPath RegionPath::transformed(const PathTransform& transform) const {
    RegionPath result;
    result._contours.reserve(_contours.size());
    for (const PathContour& c : _contours) {
        PathContour moved{transform.map(c.start), {}, c.closed};
        moved.segments.reserve(c.segments.size());
        for (const PathSegment& s : c.segments) {
            moved.segments.push_back(s.transformed(transform));
        }
        result._contours.push_back(std::move(moved));
    }
    // Measured again from the moved segments, because mapping the corners of the old box could
    // give a looser one under a rotation.
    result._contourBounds = boundsOf(result._contours);
    result._needsMove = _needsMove;
    result._lastMove = transform.map(_lastMove);
    if (_operation != Operation::none) {
        // Both operands are transformed recursively, and combine works out the operation bounds
        // anew; only its operation part is taken over, as the contours are already in result.
        const RegionPath combined = combine(_operation, _left->transformed(transform), _right->transformed(transform));
        result._operation = combined._operation;
        result._left = combined._left;
        result._right = combined._right;
        result._operationBounds = combined._operationBounds;
    }
    return result;
}

RegionPath RegionPath::combine(Operation operation, RegionPath a, RegionPath b) {
    RegionPath result;
    if (operation == Operation::none) {
        return a;
    }
    result._operation = operation;
    // The bounds must cover every point the operation can hold, since locateInOperation rejects by
    // them: subtracting never grows a, and an intersection stays within both boxes.
    switch (operation) {
    case Operation::unite:
        result._operationBounds = a.bounds();
        result._operationBounds.add(b.bounds());
        break;
    case Operation::intersect:
        result._operationBounds = PathBounds::intersection(a.bounds(), b.bounds());
        break;
    case Operation::subtract:
    case Operation::none:
        result._operationBounds = a.bounds();
        break;
    }
    // The operands are moved only now, after their bounds were read. Being shared and const, they
    // are not duplicated when the combined path is copied.
    result._left = std::make_shared<const RegionPath>(std::move(a));
    result._right = std::make_shared<const RegionPath>(std::move(b));
    return result;
}

// The path's own contours are united with its operation: inside either one wins, and boundary
// counts only when neither holds the point inside.
PathPointLocation RegionPath::locate(Offset point) const {
    PathPointLocation fromOperation = PathPointLocation::outside;
    if (_operation != Operation::none) {
        fromOperation = locateInOperation(point);
        if (fromOperation == PathPointLocation::inside) {
            return fromOperation;
        }
    }
    const PathPointLocation fromContours = locateInContours(point);
    if (fromContours == PathPointLocation::inside) {
        return fromContours;
    }
    if (fromContours == PathPointLocation::boundary || fromOperation == PathPointLocation::boundary) {
        return PathPointLocation::boundary;
    }
    return PathPointLocation::outside;
}

PathPointLocation RegionPath::locateInContours(Offset point) const {
    // The tolerance widens the box so that a point just outside it can still touch an edge lying
    // on the box.
    if (_contourBounds.isEmpty() || !_contourBounds.contains(point, kBoundaryTolerance)) {
        return PathPointLocation::outside;
    }
    // Winding is summed over all contours together: a point within two nested contours gets 1 + 1
    // = 2, inside, when they turn alike, but 1 - 1 = 0, outside, when they turn oppositely.
    // Touching any segment ends the search as boundary, whatever the sum so far.
    int winding = 0;
    for (const PathContour& c : _contours) {
        if (c.segments.empty()) {
            continue;
        }
        for (const PathSegment& s : c.segments) {
            if (s.touches(point, kBoundaryTolerance)) {
                return PathPointLocation::boundary;
            }
            winding += s.winding(point);
        }
        const Offset last = c.end();
        // Open contours are closed here as well; the closed flag is not consulted.
        if (!(last == c.start)) {
            const PathSegment closing = PathSegment::line(last, c.start);
            if (closing.touches(point, kBoundaryTolerance)) {
                return PathPointLocation::boundary;
            }
            winding += closing.winding(point);
        }
    }
    return winding != 0 ? PathPointLocation::inside : PathPointLocation::outside;
}

PathPointLocation RegionPath::locateInOperation(Offset point) const {
    if (_operationBounds.isEmpty() || !_operationBounds.contains(point, kBoundaryTolerance)) {
        return PathPointLocation::outside;
    }
    using L = PathPointLocation;
    // The left operand is located first, and the right one only where it can still change the
    // answer.
    const L a = _left->locate(point);
    switch (_operation) {
    case Operation::unite: {
        if (a == L::inside) {
            return L::inside;
        }
        const L b = _right->locate(point);
        if (b == L::inside) {
            return L::inside;
        }
        return (a == L::boundary || b == L::boundary) ? L::boundary : L::outside;
    }
    case Operation::intersect: {
        if (a == L::outside) {
            return L::outside;
        }
        const L b = _right->locate(point);
        if (b == L::outside) {
            return L::outside;
        }
        // Neither side is outside here, so a boundary on one or both makes the point boundary.
        return (a == L::inside && b == L::inside) ? L::inside : L::boundary;
    }
    case Operation::subtract: {
        if (a == L::outside) {
            return L::outside;
        }
        const L b = _right->locate(point);
        if (b == L::inside) {
            return L::outside;
        }
        // The edge of the removed path becomes an edge of the result: inside a and on the boundary
        // of b gives boundary.
        return (a == L::inside && b == L::outside) ? L::inside : L::boundary;
    }
    case Operation::none:
        break;
    }
    return L::outside;
}

// Looks for segments, not area: an intersection of two disjoint rectangles is not empty by this
// test.
bool RegionPath::isEmpty() const {
    for (const PathContour& c : _contours) {
        if (!c.segments.empty()) {
            return false;
        }
    }
    if (_operation == Operation::none) {
        return true;
    }
    return _left->isEmpty() && _right->isEmpty();
}

PathBounds RegionPath::bounds() const {
    PathBounds b = _contourBounds;
    if (_operation != Operation::none) {
        b.add(_operationBounds);
    }
    return b;
}

}  // namespace qor
