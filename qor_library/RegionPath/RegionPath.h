#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/PathBounds.h"
#include "RegionPath/PathContour.h"
#include "RegionPath/PathPointLocation.h"
#include "RegionPath/PathTransform.h"

namespace qor {

// A closed area of the plane made of lines and arcs, filled by the non-zero winding rule.
//
// Boolean combinations are not flattened or clipped: a combined path keeps its two operands and
// answers the inside test from theirs, so every test is exact on the original lines and arcs.
// Boundary points count as inside (the region is closed); for a difference the boundary of the
// subtracted path is kept only where it lies on the first path's boundary or outside it.
//
// Arcs are given in the path's own frame: a point at angle t on an arc around c of radii
// (rx, ry) is c + (rx cos t, ry sin t), so with y pointing up angles run counter-clockwise.
class RegionPath {
public:
    enum class Operation { none, unite, intersect, subtract };

    RegionPath() = default;

    // Building. Commands added after a boolean combination form a further area that is united
    // with the combined one.
    void moveTo(Offset point);
    void lineTo(Offset point);
    // Adds an arc; when it does not begin at the current point a line joins the two first.
    void arcTo(Offset center, double radiusX, double radiusY, double startRad, double sweepRad);
    void addOval(Offset center, double radiusX, double radiusY);
    void addCircle(Offset center, double radius) { addOval(center, radius, radius); }
    // A closed contour through (left, top), (right, top), (right, bottom), (left, bottom), with
    // the corners as given by the two points.
    void addRect(Offset corner1, Offset corner2);
    void close();

    RegionPath shifted(Offset by) const;
    RegionPath transformed(const PathTransform& transform) const;
    RegionPath scaled(double factor) const { return transformed(PathTransform::scaling(factor, factor)); }

    // The operands are kept as given: a path given as an rvalue is moved into the combination.
    static RegionPath combine(Operation operation, RegionPath a, RegionPath b);
    RegionPath united(RegionPath other) const& { return combine(Operation::unite, *this, std::move(other)); }
    RegionPath united(RegionPath other) && { return combine(Operation::unite, std::move(*this), std::move(other)); }
    RegionPath intersected(RegionPath other) const& { return combine(Operation::intersect, *this, std::move(other)); }
    RegionPath intersected(RegionPath other) && {
        return combine(Operation::intersect, std::move(*this), std::move(other));
    }
    RegionPath subtracted(RegionPath other) const& { return combine(Operation::subtract, *this, std::move(other)); }
    RegionPath subtracted(RegionPath other) && {
        return combine(Operation::subtract, std::move(*this), std::move(other));
    }

    PathPointLocation locate(Offset point) const;
    bool contains(Offset point) const { return locate(point) != PathPointLocation::outside; }

    // True when the path holds no segment at all (a new path, or one made of moves only).
    bool isEmpty() const;
    // A box that encloses every point the path contains.
    PathBounds bounds() const;

    // The structure, for turning the path into a drawing path.
    Operation operation() const { return _operation; }
    const RegionPath* left() const { return _left.get(); }
    const RegionPath* right() const { return _right.get(); }
    const std::vector<PathContour>& contours() const { return _contours; }
    const PathBounds& contourBounds() const { return _contourBounds; }
    const PathBounds& operationBounds() const { return _operationBounds; }

    // Distance within which a point counts as lying on a segment, millimetres.
    static constexpr double kBoundaryTolerance = 1e-7;

private:
    PathContour& currentContour();
    PathPointLocation locateInContours(Offset point) const;
    PathPointLocation locateInOperation(Offset point) const;

    std::vector<PathContour> _contours;
    PathBounds _contourBounds;
    bool _needsMove = true;
    Offset _lastMove;

    Operation _operation = Operation::none;
    std::shared_ptr<const RegionPath> _left;
    std::shared_ptr<const RegionPath> _right;
    PathBounds _operationBounds;
};

}  // namespace qor
