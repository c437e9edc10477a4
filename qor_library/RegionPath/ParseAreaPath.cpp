/*
 * Computes the per-step range lists of regions from their shapes. Work runs layer by layer:
 * vertices and origins become one path per region, parseLayerPath turns the paths into lists in
 * region order, and the lists are set on clones of the regions. The order matters because fan,
 * ratio and straight regions are derived from the list of the region before them, whereas arc,
 * rectangle, polygon and free regions are read from their own path.
 */
#include "RegionPath/ParseAreaPath.h"

#include "Common/IndexOutOfRangeError.h"
#include "RegionPath/ArcPath.h"
#include "RegionPath/CreatePath.h"
#include "RegionPath/FanPath.h"
#include "RegionPath/PolygonPath.h"
#include "RegionPath/RatioPath.h"
#include "RegionPath/RectPath.h"
#include "RegionPath/RegionShapeVertices.h"
#include "RegionPath/StepRangeGeometry.h"
#include "RegionPath/StraightPath.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

namespace qor {

bool ParseAreaPath::hasEmptyRangeRegion(const AreaData& areaData) {
    for (const AreaRecord& area : areaData.areas) {
        for (const LayerRecord& layer : area.layers) {
            for (const RegionPtr& region : layer.readOnlyRegions()) {
                // A list of (0, 0) pairs is not empty, so a region that was computed and covers
                // nothing does not count as lacking ranges.
                if (region && region->range().empty()) {
                    return true;
                }
            }
        }
    }
    return false;
}

std::optional<std::vector<AreaRecord>> ParseAreaPath::calcAreaRange(const AreaData& areaData,
                                                                   const VntInformation& information) {
    // One region without ranges is enough to have the whole data rebuilt; nullopt tells the caller
    // that there is nothing to replace.
    if (areaData.areas.empty() || !hasEmptyRangeRegion(areaData)) {
        return std::nullopt;
    }
    std::vector<AreaRecord> result;
    result.reserve(areaData.areas.size());
    for (std::size_t a = 0; a < areaData.areas.size(); ++a) {
        const AreaRecord& area = areaData.areas[a];
        std::vector<LayerRecord> layers;
        layers.reserve(area.layers.size());
        for (std::size_t l = 0; l < area.layers.size(); ++l) {
            const LayerRecord& layer = area.layers[l];
            const auto vertexLists = RegionShapeVertices::layer(layer);
            const auto paths = CreatePath::layer(layer, vertexLists, RegionShapeVertices::origins(layer));
            // The lists of the whole layer are made before any region is copied, so ranges[r]
            // belongs to source[r].
            const auto ranges = parseLayerPath(information, layer, paths);
            std::vector<RegionPtr> regions;
            const std::vector<RegionPtr> source = layer.readOnlyRegions();
            regions.reserve(source.size());
            for (std::size_t r = 0; r < source.size(); ++r) {
                // The ranges are set on a clone, which leaves the regions of areaData as they
                // were.
                MutableRegionPtr copy = source[r]->clone();
                // A free region read with its ranges keeps them as read: they were made for the
                // steps of the sensor it came from, which need not be those of the information
                // at hand (a project opened without a sensor). A write fits them to the sensor
                // it goes to.
                const auto* polygon = source[r]->as<RegionPolygonRecord>();
                if (polygon && polygon->holdsItsReadRanges()) {
                    regions.push_back(copy);
                    continue;
                }
                copy->setRange(ranges[r]);
                regions.push_back(copy);
            }
            // The layer number is its position in the list, not a number taken from the source
            // layer.
            layers.emplace_back(static_cast<int>(l), regions);
        }
        result.emplace_back(static_cast<int>(a), layers);
    }
    return result;
}

std::vector<RangeList> ParseAreaPath::parseLayerPath(const VntInformation& information, const LayerRecord& layer,
                                                     const std::vector<RegionPath>& paths) {
    // Sized up front with empty lists and filled from index 0 upwards; each call below receives
    // the same vector and may read the entry just before its own.
    std::vector<RangeList> lists(static_cast<std::size_t>(layer.length()));
    const RegionPath noPath;
    for (int i = 0; i < layer.length(); ++i) {
        // A region beyond the end of paths is parsed with an empty path instead of reading out of
        // bounds.
        const RegionPath& path = static_cast<std::size_t>(i) < paths.size() ? paths[static_cast<std::size_t>(i)] : noPath;
        lists[static_cast<std::size_t>(i)] = parseRegionPath(information, layer, lists, i, path);
    }
    return lists;
}

RangeList ParseAreaPath::parseRegionPath(const VntInformation& information, const LayerRecord& layer,
                                         const std::vector<RangeList>& madeSoFar, int index, const RegionPath& path) {
    // Must come before layer[index], so that a bad index is reported by the check.
    IndexOutOfRangeError::check(index, layer.length());
    const RegionPtr region = layer[index];
    const RangeList none = StepRangeGeometry(information).emptyRanges();
    if (!region) {
        return none;
    }
    static const RangeList kNoRanges;
    // Both outcomes of the conditional are existing lists, so this binds a reference and copies
    // nothing. For index 0 it refers to the empty list.
    const RangeList& before =
        index > 0 && static_cast<std::size_t>(index - 1) < madeSoFar.size() ? madeSoFar[static_cast<std::size_t>(index - 1)]
                                                                           : kNoRanges;
    // The type selects the parser and as<>() confirms the record class; when the two disagree, the
    // region gets the empty ranges.
    switch (region->type()) {
    case RegionType::arc:
        if (const auto* arc = region->as<RegionArcRecord>()) {
            return ArcPath::parse(*arc, information, path);
        }
        return none;
    case RegionType::rectangle:
        if (const auto* rect = region->as<RegionRectRecord>()) {
            return RectPath::parse(information, path, *rect);
        }
        return none;
    case RegionType::polygon:
    case RegionType::free:
        if (const auto* polygon = region->as<RegionPolygonRecord>()) {
            return PolygonPath::parse(information, path, *polygon);
        }
        return none;
    case RegionType::fan:
        // A fan only limits what lies before it, so as the first region of a layer it has nothing
        // to cut and gets the empty ranges.
        if (const auto* fan = region->as<RegionFanRecord>(); fan && index > 0) {
            return FanPath::parse(*fan, information, before);
        }
        return none;
    case RegionType::ratio:
        if (const auto* ratio = region->as<RegionRatioRecord>(); ratio && index > 0) {
            // Unlike fan and straight, ratio also receives the previous region itself, not just
            // its list.
            return RatioPath::parse(*ratio, information, layer[index - 1].get(), before);
        }
        return none;
    case RegionType::straight:
        if (const auto* straight = region->as<RegionStraightRecord>(); straight && index > 0) {
            return StraightPath::parse(*straight, information, before);
        }
        return none;
    }
    // Reached only for a type value without a case above.
    return none;
}

}  // namespace qor
