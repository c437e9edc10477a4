/*
 * Maps integer points one by one into new lists, keeping order and count; an empty list gives an
 * empty list.
 */
#include "Extension/ListPointExtension.h"

#include <cmath>

#include "VntLib/Utility/PointExtension.h"
#include "VntLib/Utility/PointNumExtension.h"

namespace app {

std::vector<qor::IntPoint> ListPointExtension::rotateRad(const std::vector<qor::IntPoint>& points, double rad) {
    std::vector<qor::IntPoint> result;
    result.reserve(points.size());
    for (const qor::IntPoint& p : points) result.push_back(qor::PointNumExtension::rotateRadAsInt(p, rad));
    return result;
}

std::vector<qor::IntPoint> ListPointExtension::flipLR(const std::vector<qor::IntPoint>& points) {
    std::vector<qor::IntPoint> result;
    result.reserve(points.size());
    // Negated in a wider type because negating the smallest int overflows; saturate then brings
    // the result back into range, so a 32-bit -2147483648 becomes 2147483647.
    for (const qor::IntPoint& p : points) result.push_back({qor::IntPoint::saturate(-static_cast<long long>(p.x)), p.y});
    return result;
}

std::vector<qor::Offset> ListPointExtension::toOffsetList(const std::vector<qor::IntPoint>& points) {
    std::vector<qor::Offset> result;
    result.reserve(points.size());
    for (const qor::IntPoint& p : points) result.emplace_back(p.x, p.y);
    return result;
}

std::vector<qor::Offset> ListPointExtension::toCartesian(const std::vector<qor::IntPoint>& points) {
    std::vector<qor::Offset> result;
    result.reserve(points.size());
    for (const qor::IntPoint& p : points) {
        const double r = qor::PointExtension::length(p);
        const double t = qor::PointExtension::angle(p);
        // Computed in floating point, so (0, 5) at angle pi/2 gives an x of about 3e-16, not
        // exactly 0. The origin has length 0 and stays at the origin whatever its angle.
        result.emplace_back(r * std::cos(t), r * std::sin(t));
    }
    return result;
}

}  // namespace app
