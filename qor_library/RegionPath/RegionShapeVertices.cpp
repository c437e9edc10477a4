/*
 * Turns region records into plain point lists by trying each record type in turn. The
 * single-region functions do the conversion, and the layer functions call them once per region in
 * the layer's order. Nothing is stored between calls.
 */
#include "RegionPath/RegionShapeVertices.h"

#include "AreaPoints/ArcPoints.h"
#include "AreaPoints/RectPoints.h"
#include "RegionPath/PointConversion.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionDependentRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"

namespace qor {

std::vector<Offset> RegionShapeVertices::region(const RegionRecord& region) {
    if (const auto* arc = region.as<RegionArcRecord>()) {
        return toOffsets(ArcPoints::getFloating(*arc));
    }
    if (const auto* rect = region.as<RegionRectRecord>()) {
        return toOffsets(RectPoints::get(*rect));
    }
    if (const auto* polygon = region.as<RegionPolygonRecord>()) {
        return toOffsets(polygon->vertices());
    }
    // An offset of 500 gives the one point (0, 500), so callers must not expect a closed outline
    // from this kind.
    if (const auto* dependent = region.as<RegionDependentRecord>()) {
        return {Offset{0.0, static_cast<double>(dependent->offset())}};
    }
    // A record of none of these types yields an empty list.
    return {};
}

Offset RegionShapeVertices::origin(const RegionRecord& region) {
    return toOffset(region.shiftOrigin());
}

std::vector<std::vector<Offset>> RegionShapeVertices::layer(const LayerRecord& layer) {
    std::vector<std::vector<Offset>> lists;
    lists.reserve(static_cast<std::size_t>(layer.length()));
    // A null region still adds an empty list, and origins() adds (0, 0) for it, so index i means
    // the same region in both results.
    for (const RegionPtr& r : layer.readOnlyRegions()) {
        lists.push_back(r ? region(*r) : std::vector<Offset>{});
    }
    return lists;
}

std::vector<Offset> RegionShapeVertices::origins(const LayerRecord& layer) {
    std::vector<Offset> result;
    result.reserve(static_cast<std::size_t>(layer.length()));
    for (const RegionPtr& r : layer.readOnlyRegions()) {
        result.push_back(r ? origin(*r) : Offset{});
    }
    return result;
}

}  // namespace qor
