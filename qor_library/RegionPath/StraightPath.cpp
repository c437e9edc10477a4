/*
 * Limits a region to what lies under a horizontal line, in two forms: create() cuts the previous
 * path with a large band, and parse() shortens the previous per-step ranges. Entry k of both range
 * lists belongs to the same step.
 */
#include "RegionPath/StraightPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Common/Rounding.h"
#include "RegionPath/StepRangeGeometry.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Shape/RegionDependentRecord.h"

namespace qor {

RegionPath StraightPath::create(const std::vector<Offset>& ownVertices, const RegionPath& previous) {
    if (ownVertices.empty() || ownVertices.front() == Offset{}) {
        return {};
    }
    RegionPath band;
    band.moveTo({0.0, 0.0});
    band.addRect({-200000.0, -200000.0}, {200000.0, std::abs(ownVertices.front().dy)});
    return band.intersected(previous);
}

RangeList StraightPath::parse(const RegionDependentRecord& region, const VntInformation& information,
                              const RangeList& previous) {
    const StepRangeGeometry geometry(information);
    RangeList result = geometry.emptyRanges();
    // With offset 0 the result stays as emptyRanges() gave it; the previous ranges are not passed
    // through.
    const int offset = region.offset();
    if (geometry.totalSteps() < 1 || offset == 0) {
        return result;
    }
    const std::size_t count = std::min(result.size(), previous.size());
    for (std::size_t k = 0; k < count; ++k) {
        const RangePair& pair = previous[k];
        if (pair == RangePair{0, 0}) {
            continue;
        }
        const double theta = geometry.stepDegrees(static_cast<int>(k));
        // Only directions strictly between 0 and 180 degrees rise towards the line, and there the
        // sine is positive, so the division is defined.
        if (0.0 < theta && theta < 180.0) {
            const double s = std::sin(theta * std::numbers::pi / 180.0);
            // pair.second * s is the height of the far point. With offset 1000, 30 degrees and far
            // 3000, the height 1500 is above the line, so far becomes 1000 / 0.5 = 2000.
            if (pair.second * s > offset) {
                result[k] = {0, roundToInt(offset / s)};
                continue;
            }
        }
        result[k] = pair;
    }
    return result;
}

}  // namespace qor
