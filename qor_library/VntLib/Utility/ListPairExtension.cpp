/*
 * Converts between step entries and points around the sensor. Both directions take their angles
 * from entryAngle, so entryOf undoes pointOf except for the rounding to whole coordinates.
 */
#include "VntLib/Utility/ListPairExtension.h"

#include <cmath>
#include <numbers>

namespace qor {

namespace {

// Angle in radians, counted from +x towards +y. With 8 total steps and a span from 0 to 4, the
// start is π/2 - 4π/8 = 0 and each step adds π/4, so the middle entry 2 lies at π/2, on +y.
double entryAngle(int index, int totalSteps, int firstStep, int lastStep) {
    const double pi = std::numbers::pi;
    const double start = pi / 2 - pi * (static_cast<double>(lastStep) - firstStep) / totalSteps;
    return 2 * pi / totalSteps * static_cast<double>(index) + start;
}

}  // namespace

IntPoint ListPairExtension::pointOf(double far, int index, int totalSteps, int firstStep, int lastStep) {
    const double theta = entryAngle(index, totalSteps, firstStep, lastStep);
    return IntPoint::rounded(far * std::cos(theta), far * std::sin(theta));
}

double ListPairExtension::entryOf(const IntPoint& point, int totalSteps, int firstStep, int lastStep) {
    const double pi = std::numbers::pi;
    // The direction turned so that straight back is 0, in [0, 2π).
    double fromBack = std::atan2(static_cast<double>(point.y), static_cast<double>(point.x)) + pi / 2;
    // atan2 plus π/2 can fall below 0 for directions back and to the left; a full turn brings them
    // into range.
    if (fromBack < 0) fromBack += 2 * pi;
    const double firstFromBack = entryAngle(0, totalSteps, firstStep, lastStep) + pi / 2;
    return (fromBack - firstFromBack) / (2 * pi / totalSteps);
}

std::vector<IntPoint> ListPairExtension::toXY(const RangeList& ranges, int totalSteps, int firstStep,
                                              int lastStep) {
    std::vector<IntPoint> points;
    // Guards the divisions by totalSteps in entryAngle.
    if (totalSteps < 1) return points;
    points.reserve(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        points.push_back(pointOf(ranges[i].second, static_cast<int>(i), totalSteps, firstStep, lastStep));
    }
    return points;
}

}  // namespace qor
