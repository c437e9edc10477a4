/*
 * Converts between a distance at a scan step and a plane point; both directions rest on the angle
 * formula of stepAngle, which fromXY solves for the step.
 */
#include "VntLib/Utility/VntLibUtility.h"

#include <cmath>
#include <numbers>

namespace qor {

namespace {
double stepAngle(int step, double radPerStep, int frontStep) {
    return radPerStep * (static_cast<double>(step) - frontStep) + std::numbers::pi / 2;
}
}  // namespace

IntPoint VntLibUtility::toPoint(int distance, int step, double radPerStep, int frontStep) {
    return toXY(distance, step, radPerStep, frontStep).rounded();
}

RealPoint VntLibUtility::toXY(int distance, int step, double radPerStep, int frontStep) {
    const double a = stepAngle(step, radPerStep, frontStep);
    return {distance * std::cos(a), distance * std::sin(a)};
}

double VntLibUtility::fromXY(const RealPoint& point, double radPerStep, int frontStep) {
    double t = std::atan2(point.y, point.x);
    // For (-1, -1) atan2 gives -3π/4, which becomes 5π/4, so the angle keeps rising past -x up to
    // the back.
    if (point.x < 0 && point.y < 0) t += 2 * std::numbers::pi;
    return (t - std::numbers::pi / 2) / radPerStep + frontStep;
}

}  // namespace qor
