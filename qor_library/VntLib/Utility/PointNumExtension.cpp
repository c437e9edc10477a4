#include "VntLib/Utility/PointNumExtension.h"

#include <cmath>

namespace qor {

RealPoint PointNumExtension::rotateRad(const RealPoint& point, double theta) {
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    return {point.x * c - point.y * s, point.x * s + point.y * c};
}

IntPoint PointNumExtension::rotateRadAsInt(const IntPoint& point, double theta) {
    return rotateRad(RealPoint(point), theta).rounded();
}

}  // namespace qor
