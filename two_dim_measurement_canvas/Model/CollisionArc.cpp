#include "Model/CollisionArc.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "Common/Rounding.h"
#include "Model/CollisionPoly.h"
#include "Model/MaxMin.h"

namespace canvas {

namespace collision_arc_detail {
QPoint arcPoint(double degrees, double radius) {
    const double r = degrees * std::numbers::pi / 180.0;
    return {qor::roundToIntSaturating(std::cos(r) * radius), qor::roundToIntSaturating(std::sin(r) * radius)};
}
// Whether the direction phi (degrees) lies on the arc from start to end, counter-
// clockwise; directions and arc angles are compared modulo one turn.
bool onArc(double phi, double start, double end) {
    const double span = end - start;
    if (!(span >= 0)) return false;
    if (span >= 360) return true;
    double rel = std::fmod(phi - start, 360.0);
    if (rel < 0) rel += 360.0;
    return rel <= span + 1e-9 || rel >= 360.0 - 1e-9;
}
}  // namespace collision_arc_detail

CollisionRectangle CollisionArc::compete() {
    using namespace collision_arc_detail;
    const double d = _angle * 180.0 / std::numbers::pi;
    MaxMin extents[2];
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<QPoint> points = {arcPoint(_start, _radius), arcPoint(_end, _radius), QPoint(0, 0)};
        // The arc's farthest points along an axis of the turned frame are the ones
        // that the turn by d brings onto that axis: at -d (x) and 90 - d (y), and
        // half a turn further.
        const double alpha = axis == 0 ? -d : 90 - d;
        if (onArc(alpha, _start, _end)) points.push_back(arcPoint(alpha, _radius));
        if (onArc(alpha + 180, _start, _end)) points.push_back(arcPoint(alpha, -_radius));
        extents[axis] = MaxMin::along(CollisionPoly::rotate(points, _angle), QPoint(0, 0), axis == 0);
    }
    return {extents[0].minimum, extents[1].maximum, extents[0].maximum, extents[1].minimum};
}

}  // namespace canvas
