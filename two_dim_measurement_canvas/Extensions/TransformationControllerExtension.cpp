/*
 * Computes a uniform scale and shift from a distance, a range and the pixel size, each of which
 * must be finite and above zero.
 */
#include "Extensions/TransformationControllerExtension.h"

#include <algorithm>
#include <cmath>

namespace canvas {

std::optional<QTransform> TransformationControllerExtension::fitTransform(double maxDistance, double maxRange,
                                                                          double mmPerPx, QPointF center) {
    if (!std::isfinite(maxDistance) || maxDistance <= 0) return std::nullopt;
    if (!std::isfinite(maxRange) || maxRange <= 0) return std::nullopt;
    if (!std::isfinite(mmPerPx) || mmPerPx <= 0) return std::nullopt;
    // A range of 11 and a distance of 5 give 11 / 5.5 = 2; the scale never drops below 1.
    const double s = std::max(1.0, maxRange / (1.1 * maxDistance));
    // With s = 2 and x = 300 the shift is -300, so that x stays in place.
    const double tx = std::min(0.0, center.x() * (1 - s));
    const double ty = std::min(0.0, maxRange / mmPerPx - center.y() * s);
    if (!std::isfinite(s) || !std::isfinite(tx) || !std::isfinite(ty)) return std::nullopt;
    return QTransform(s, 0, 0, s, tx, ty);
}

}  // namespace canvas
