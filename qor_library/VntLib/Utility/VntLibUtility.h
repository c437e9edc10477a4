#pragma once

#include "VntLib/Utility/IntPoint.h"
#include "VntLib/Utility/RealPoint.h"

namespace qor {

// Conversions between scan steps and plane points. The step angle is
// a(step) = radPerStep × (step − frontStep) + π/2, so the front step lies on +y;
// callers pass radPerStep = 2π / total steps.
class VntLibUtility {
public:
    // (round(distance × cos a), round(distance × sin a))
    static IntPoint toPoint(int distance, int step, double radPerStep, int frontStep);
    // (distance × cos a, distance × sin a), not rounded.
    static RealPoint toXY(int distance, int step, double radPerStep, int frontStep);
    // The real step of a point: (t − π/2) / radPerStep + frontStep, t = atan2(y, x)
    // plus 2π when x < 0 and y < 0, so the seam lies at the back (−y).
    static double fromXY(const RealPoint& point, double radPerStep, int frontStep);
};

}  // namespace qor
