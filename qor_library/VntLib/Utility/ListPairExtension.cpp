#include "VntLib/Utility/ListPairExtension.h"

#include <cmath>
#include <numbers>

namespace qor {

std::vector<IntPoint> ListPairExtension::toXY(const RangeList& ranges, int totalSteps, int firstStep,
                                              int lastStep) {
    std::vector<IntPoint> points;
    if (totalSteps < 1) return points;
    points.reserve(ranges.size());
    const double pi = std::numbers::pi;
    const double start = pi / 2 - pi * (static_cast<double>(lastStep) - firstStep) / totalSteps;
    const double perStep = 2 * pi / totalSteps;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const double theta = perStep * static_cast<double>(i) + start;
        const double far = ranges[i].second;
        points.push_back(IntPoint::rounded(far * std::cos(theta), far * std::sin(theta)));
    }
    return points;
}

}  // namespace qor
