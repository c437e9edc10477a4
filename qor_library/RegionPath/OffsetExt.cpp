/*
 * Measures the direction of an offset with different zero directions and cuts, and names its
 * quadrant.
 */
#include "RegionPath/OffsetExt.h"
#include "Common/MathConstants.h"

#include <cmath>
#include <numbers>

namespace qor {

namespace {
constexpr double kOffsetAxisTolerance = 1e-10;
}  // namespace

double OffsetExt::angle(Offset offset, Offset origin) {
    const Offset d = offset - origin;
    const double a = std::atan2(d.dy, d.dx);
    // (-100, -100) goes from -3*pi/4 to 5*pi/4, while (100, -100) keeps -pi/4.
    if (d.dx <= 0.0 && d.dy <= 0.0) {
        return a + kTwoPi;
    }
    return a;
}

double OffsetExt::changeRad0To2Pi(Offset offset) {
    double c = std::atan2(offset.dy, offset.dx) + std::numbers::pi / 2.0;
    if (offset.dx <= kOffsetAxisTolerance && offset.dy < kOffsetAxisTolerance) {
        if (offset.dx == 0.0) {
            return 0.0;
        }
        c += kTwoPi;
    }
    // A point on -x reaches 3*pi/2 + 2*pi above, and the remainder brings it back to 3*pi/2.
    double r = std::fmod(c, kTwoPi);
    if (r < 0.0) {
        r += kTwoPi;
    }
    return r;
}

int OffsetExt::quadrant(Offset offset) {
    // Rounding noise such as dx = -1e-11 still counts as non-negative.
    const bool xNonNegative = offset.dx >= -kOffsetAxisTolerance;
    const bool yNonNegative = offset.dy >= -kOffsetAxisTolerance;
    if (xNonNegative && yNonNegative) {
        return 1;
    }
    if (!xNonNegative && yNonNegative) {
        return 2;
    }
    if (!xNonNegative && !yNonNegative) {
        return 3;
    }
    return 4;
}

}  // namespace qor
