/*
 * Turns an arc's radius and its two angles, in degrees, into end points around the shifted origin,
 * once on the integer grid and once in floating point.
 */
#include "AreaPoints/ArcPoints.h"

#include <cmath>
#include <numbers>

namespace qor {

namespace {
double toRadians(double degrees) { return degrees / 180 * std::numbers::pi; }
}  // namespace

std::vector<IntPoint> ArcPoints::get(const RegionArcRecord& region) {
    const IntPoint origin = region.shiftOrigin();
    std::vector<IntPoint> points;
    for (const double angle : {region.startAngle(), region.endAngle()}) {
        const double a = toRadians(angle);
        // Only the polar part is rounded and the integer origin is added afterwards: radius 1000
        // at 30 degrees gives (866, 500) plus the origin.
        points.push_back(IntPoint::rounded(region.radius() * std::cos(a), region.radius() * std::sin(a)) + origin);
    }
    return points;
}

std::vector<RealPoint> ArcPoints::getFloating(const RegionArcRecord& region) {
    const RealPoint origin(region.shiftOrigin());
    std::vector<RealPoint> points;
    for (const double angle : {region.startAngle(), region.endAngle()}) {
        const double a = toRadians(angle);
        points.push_back({region.radius() * std::cos(a) + origin.x, region.radius() * std::sin(a) + origin.y});
    }
    return points;
}

}  // namespace qor
