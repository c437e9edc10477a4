#include "VntLib/Utility/PointNumExtension.h"

#include <cmath>

namespace qor {

RealPoint PointNumExtension::rotateRad(const RealPoint& point, double theta) {
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // Adding +0.0 turns a -0 into +0 and leaves every other value unchanged.
    return {point.x * c - point.y * s + 0.0, point.x * s + point.y * c + 0.0};
}

IntPoint PointNumExtension::rotateRadAsInt(const IntPoint& point, double theta) {
    return rotateRad(RealPoint(point), theta).rounded();
}

}  // namespace qor
