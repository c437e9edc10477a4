/*
 * Derives start angle, sweep and radius of an arc from its two end points.
 */
#include "RegionPath/ArcPathInfo.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "RegionPath/OffsetExt.h"

namespace qor {

double ArcPathInfo::endAngle(Offset relative) {
    double a = OffsetExt::changeRad0To2Pi(relative) - std::numbers::pi / 2.0;
    // Here the subtraction leaves -pi/2; the added turn makes it 3pi/2, so an arc from straight
    // right to straight behind sweeps 3pi/2, not pi/2.
    if (std::abs(relative.dx) < 1e-6 && relative.dy < -1e-6) {
        a += 2.0 * std::numbers::pi;
    }
    return a;
}

ArcPathInfo::ArcPathInfo(Offset origin, const std::vector<Offset>& endPoints) {
    if (endPoints.size() != 2) {
        throw std::invalid_argument("The rawVertices arg is only supported with whose length is 2.");
    }
    startPosition = endPoints[0] - origin;
    radius = startPosition.distance();
    rectTopLeft = {-radius, -radius};
    rectBottomRight = {radius, radius};
    double first = endAngle(endPoints[0] - origin);
    double second = endAngle(endPoints[1] - origin);
    // Only the angles are swapped; startPosition and radius remain those of endPoints[0].
    if (second < first) {
        std::swap(first, second);
    }
    startRad = first;
    sweepRad = second - first;
}

}  // namespace qor
