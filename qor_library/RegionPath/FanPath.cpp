/*
 * Applies a fan's distance limit in two forms, as a path cut out of the previous region's path and
 * as a cut of its finished range list.
 */
#include "RegionPath/FanPath.h"

#include <cmath>

#include "RegionPath/StepRangeGeometry.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"

namespace qor {

RegionPath FanPath::create(const std::vector<Offset>& ownVertices, const RegionPath& previous) {
    if (ownVertices.empty()) {
        return {};
    }
    RegionPath circle;
    circle.moveTo({0.0, 0.0});
    // The offset may be negative, so its magnitude serves as the radius.
    circle.addCircle({0.0, 0.0}, std::abs(ownVertices.front().dy));
    return circle.intersected(previous);
}

RangeList FanPath::parse(const RegionFanRecord& fan, const VntInformation& information, const RangeList& previous) {
    return cutAt(fan.offset(), information, previous);
}

RangeList FanPath::cutAt(int offset, const VntInformation& information, const RangeList& previous) {
    if (offset == 0) {
        return StepRangeGeometry(information).emptyRanges();
    }
    RangeList result;
    result.reserve(previous.size());
    for (const RangePair& pair : previous) {
        // With offset 500, (100, 800) becomes (0, 500), while (100, 400) stays as it is.
        result.push_back(pair.second > offset ? RangePair{0, offset} : pair);
    }
    return result;
}

}  // namespace qor
