/*
 * Builds a ratio region's outline and its step ranges from results already worked out for earlier
 * regions of the layer, so those have to be finished first. Both functions switch on the type of
 * the earlier region: fan and straight are handed on to their own classes, while the other shapes
 * supply a divisor for a plain scaling. An earlier ratio is stepped over by create, but used as
 * the divisor by parse. Input that yields no positive divisor ends in an empty path or empty
 * ranges.
 */
#include "RegionPath/RatioPath.h"

#include <algorithm>

#include "Common/Rounding.h"
#include "RegionPath/FanPath.h"
#include "RegionPath/ListOffsetExtension.h"
#include "RegionPath/StepRangeGeometry.h"
#include "RegionPath/StraightPath.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"

namespace qor {

RegionPath RatioPath::create(const std::vector<std::vector<Offset>>& vertexLists, std::span<const RegionPtr> layer,
                             int index, int base, const std::vector<RegionPath>& paths) {
    // The bounds tests come before the element accesses they guard, and the non-empty vertex list
    // is what allows own.front() below. The recursion for ratios runs these tests again for each
    // base.
    if (index < 0 || static_cast<std::size_t>(index) >= vertexLists.size() || vertexLists[index].empty() ||
        base < 0 || static_cast<std::size_t>(base) >= layer.size() ||
        static_cast<std::size_t>(base) >= paths.size() || static_cast<std::size_t>(base) >= vertexLists.size() ||
        !layer[base]) {
        return {};
    }
    const std::vector<Offset>& own = vertexLists[index];
    const std::vector<Offset>& baseVertices = vertexLists[base];
    const RegionRecord& region = *layer[base];
    double divisor = 0.0;
    switch (region.type()) {
    case RegionType::fan:
        return FanPath::create(own, paths[base]);
    case RegionType::straight:
        return StraightPath::create(own, paths[base]);
    case RegionType::ratio:
        // Only base moves back; index stays, so the region's own vertices are kept. With fan,
        // ratio, ratio and index 2, base goes from 1 to 0 and the fan is cut with the vertices of
        // region 2.
        return base > 0 ? create(vertexLists, layer, index, base - 1, paths) : RegionPath{};
    case RegionType::arc: {
        const auto* arc = region.as<RegionArcRecord>();
        if (!arc || baseVertices.empty()) {
            return {};
        }
        double c = arc->startAngle();
        double d = arc->endAngle();
        // Angles above 270 become negative so that a plain comparison with 90 works across the
        // wrap: 300 to 100 becomes -60 to 100 and contains 90, while 300 to 60 becomes -60 to 60
        // and does not.
        if (c > 270) {
            c -= 360;
        }
        if (d > 270) {
            d -= 360;
        }
        const bool spansFront = (c < 90 && 90 <= d) || (d < 90 && 90 <= c);
        divisor = spansFront ? ListOffsetExtension::getLongestDistance(baseVertices).distance()
                             : ListOffsetExtension::getBiggestYValue(baseVertices).dy;
        break;
    }
    case RegionType::rectangle:
    case RegionType::polygon:
    case RegionType::free:
        if (baseVertices.empty()) {
            return {};
        }
        divisor = ListOffsetExtension::getBiggestYValue(baseVertices).dy;
        break;
    }
    if (divisor > 0.0) {
        // A first vertex at dy 3 over a divisor of 4 scales the base path by 0.75.
        return paths[base].scaled(own.front().dy / divisor);
    }
    return {};
}

RangeList RatioPath::parse(const RegionRatioRecord& ratio, const VntInformation& information,
                           const RegionRecord* regionBefore, const RangeList& previous) {
    const StepRangeGeometry geometry(information);
    RangeList result = geometry.emptyRanges();
    const int offset = ratio.offset();
    if (offset == 0 || !regionBefore) {
        return result;
    }
    double divisor = 0.0;
    switch (regionBefore->type()) {
    case RegionType::fan:
        return FanPath::cutAt(offset, information, previous);
    case RegionType::straight:
        return StraightPath::parse(ratio, information, previous);
    case RegionType::ratio: {
        const auto* before = regionBefore->as<RegionRatioRecord>();
        if (!before || before->offset() < 1) {
            return result;
        }
        // The previous ranges already carry this ratio's scaling, so dividing by its offset
        // cancels it.
        divisor = before->offset();
        break;
    }
    case RegionType::arc: {
        const auto* before = regionBefore->as<RegionArcRecord>();
        if (!before || !(before->radius() > 0.0)) {
            return result;
        }
        divisor = before->radius();
        break;
    }
    case RegionType::rectangle: {
        const auto* before = regionBefore->as<RegionRectRecord>();
        if (!before) {
            return result;
        }
        const int m = std::max(before->vertex1().y, before->vertex2().y);
        if (m < 1) {
            return result;
        }
        divisor = m;
        break;
    }
    case RegionType::polygon:
    case RegionType::free: {
        const auto* before = regionBefore->as<RegionPolygonRecord>();
        if (!before || before->vertices().empty()) {
            return result;
        }
        int m = before->vertices().front().y;
        for (const IntPoint& p : before->vertices()) {
            m = std::max(m, p.y);
        }
        if (m < 1) {
            return result;
        }
        divisor = m;
        break;
    }
    }
    for (std::size_t k = 0; k < result.size(); ++k) {
        // Steps beyond the end of the previous ranges get {0, 0}.
        const int far = k < previous.size() ? previous[k].second : 0;
        // The near end is dropped and each range starts at 0. Offset 300, far end 1000 and divisor
        // 400 give {0, 750}. The cast makes the product a double, so it cannot overflow int.
        result[k] = {0, roundToInt(static_cast<double>(offset) * far / divisor)};
    }
    return result;
}

}  // namespace qor
