/*
 * Measures a point's direction and distance as seen from (0, 0).
 */
#include "VntLib/Utility/PointExtension.h"

#include <cmath>
#include <numbers>

namespace qor {

double PointExtension::angle(const IntPoint& point) {
    // Handled apart to avoid dividing by zero; (0, 0) gets π/2.
    if (point.x == 0) {
        return point.y >= 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    }
    const double a = std::atan(static_cast<double>(point.y) / static_cast<double>(point.x));
    // atan covers only the right half-plane, so points on the left get π added: (-1, -1) gives
    // 5π/4, while (1, -1) gives -π/4.
    return point.x < 0 ? a + std::numbers::pi : a;
}

double PointExtension::length(const IntPoint& point) {
    return std::hypot(static_cast<double>(point.x), static_cast<double>(point.y));
}

int PointExtension::distance(const IntPoint& point) {
    return IntPoint::roundCoordinate(length(point));
}

}  // namespace qor
