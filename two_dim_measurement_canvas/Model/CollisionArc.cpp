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
// Angles above one turn are brought back into it; negative ones stay as they are.
double wrap(double v) {
    if (v > 360) return std::fmod(v, 360.0);
    if (v == 360) return 0;
    return v;
}
}  // namespace collision_arc_detail

CollisionRectangle CollisionArc::compete() {
    using namespace collision_arc_detail;
    const double d = _angle * 180.0 / std::numbers::pi;
    MaxMin extents[2];
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<QPoint> points = {arcPoint(_start, _radius), arcPoint(_end, _radius), QPoint(0, 0)};
        const double alpha = axis == 0 ? d : d + 90;
        const double a = wrap(alpha);
        if (_start <= a && a <= _end) points.push_back(arcPoint(alpha, _radius));
        const double b = wrap(alpha + 180);
        if (_start <= b && b <= _end) points.push_back(arcPoint(alpha, -_radius));
        extents[axis] = MaxMin::along(CollisionPoly::rotate(points, _angle), QPoint(0, 0), axis == 0);
    }
    return {extents[0].minimum, extents[1].maximum, extents[0].maximum, extents[1].minimum};
}

}  // namespace canvas
