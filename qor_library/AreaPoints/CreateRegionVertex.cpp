/*
 * Builds vertex lists in layer order, because the point of a dependent region is computed from the
 * lists of the regions before it. layer passes its growing result to region at each step, and
 * region wraps it in a LayerMeta and picks the helper by type. isOverRange runs the same pass with
 * clamping on and tests the outcome against the range.
 */
#include "AreaPoints/CreateRegionVertex.h"

#include <cstdlib>

#include "AreaPoints/ArcPoints.h"
#include "AreaPoints/FanPoints.h"
#include "AreaPoints/LayerMeta.h"
#include "AreaPoints/PolygonPoints.h"
#include "AreaPoints/RatioPoints.h"
#include "AreaPoints/RectPoints.h"
#include "Common/IndexOutOfRangeError.h"
#include "VntLib/Data/Type/Region/Shape/RegionDependentRecord.h"

namespace qor {

std::vector<std::vector<IntPoint>> CreateRegionVertex::layer(int maxRange, std::span<const RegionPtr> regions,
                                                             bool clamp) {
    std::vector<std::vector<IntPoint>> lists;
    lists.reserve(regions.size());
    for (std::size_t n = 0; n < regions.size(); ++n) {
        // At this point lists holds exactly the n earlier results. region only views them, so the
        // new list is added after the call has returned.
        auto points = region(regions, static_cast<int>(n), lists, clamp, maxRange);
        lists.push_back(std::move(points));
    }
    return lists;
}

std::vector<IntPoint> CreateRegionVertex::region(std::span<const RegionPtr> regions, int index,
                                                 std::span<const std::vector<IntPoint>> previousLists, bool clamp,
                                                 int maxRange) {
    IndexOutOfRangeError::check(index, regions.size());
    const RegionRecord* record = regions[static_cast<std::size_t>(index)].get();
    // A null record still takes up a list, which keeps list positions equal to region indexes.
    if (record == nullptr) return {};
    const LayerMeta meta(maxRange, index, regions, previousLists);
    switch (record->type()) {
        case RegionType::arc:
            if (const auto* arc = record->as<RegionArcRecord>()) return ArcPoints::get(*arc);
            return {};
        case RegionType::polygon:
        case RegionType::free:
            if (const auto* polygon = record->as<RegionPolygonRecord>()) return PolygonPoints::get(*polygon);
            return {};
        case RegionType::rectangle:
            if (const auto* rect = record->as<RegionRectRecord>()) return RectPoints::get(*rect);
            return {};
        case RegionType::fan:
        case RegionType::ratio:
        case RegionType::straight:
            break;
    }
    const auto* dependent = record->as<RegionDependentRecord>();
    if (index == 0 || dependent == nullptr) return {};
    if (record->type() == RegionType::fan) return FanPoints::get(meta, dependent->offset(), clamp);
    return RatioPoints::get(meta, dependent->offset(), clamp);
}

bool CreateRegionVertex::isOverRange(std::span<const RegionPtr> regions, int maxRange) {
    // Dependent offsets are cut to their limits before the test, so an offset of 9000 with a limit
    // of 4000 is judged as 4000.
    const auto lists = layer(maxRange, regions, true);
    for (std::size_t n = 0; n < regions.size(); ++n) {
        const RegionRecord* record = regions[n].get();
        if (record == nullptr) continue;
        if (record->type() == RegionType::arc) {
            const auto* arc = record->as<RegionArcRecord>();
            // End points can hide the reach of an arc: with radius 5000 and an unshifted end at 45
            // degrees the coordinates are only about 3536, which would pass a range of 4000.
            if (arc != nullptr && arc->radius() > maxRange) return true;
            continue;
        }
        for (const auto& p : lists[n]) {
            // Widening to long long first keeps abs from overflowing on the smallest int.
            if (std::abs(static_cast<long long>(p.x)) > maxRange || std::abs(static_cast<long long>(p.y)) > maxRange) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace qor
