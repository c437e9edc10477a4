/*
 * Turns integer points about the origin and measures their smallest and largest x and y from a
 * reference point.
 */
#include "Model/CollisionPoly.h"

#include <cmath>

#include "Common/Rounding.h"
#include "Model/MaxMin.h"

namespace canvas {

std::vector<QPoint> CollisionPoly::rotate(const std::vector<QPoint>& points, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    std::vector<QPoint> out;
    out.reserve(points.size());
    for (const QPoint& p : points) {
        // A quarter turn takes (10, 0) to (0, 10).
        out.emplace_back(qor::roundToIntSaturating(p.x() * c - p.y() * s),
                         qor::roundToIntSaturating(p.x() * s + p.y() * c));
    }
    return out;
}

CollisionRectangle CollisionPoly::extent(const std::vector<QPoint>& points, QPoint reference) {
    const MaxMin x = MaxMin::along(points, reference, true);
    const MaxMin y = MaxMin::along(points, reference, false);
    // The largest y comes second and the smallest last.
    return {x.minimum, y.maximum, x.maximum, y.minimum};
}

CollisionRectangle CollisionPoly::compete() {
    // Repeated calls add duplicates of this point, which cannot change the extent.
    _vertices.push_back(_referencePoint);
    return extent(rotate(_vertices, _angle), _referencePoint);
}

}  // namespace canvas
