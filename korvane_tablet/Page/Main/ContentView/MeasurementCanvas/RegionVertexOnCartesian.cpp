/*
 * Gives each region of a layer one list of outline points and one shift at the same index, so a
 * null region or a missing list still takes its place.
 */
#include "Page/Main/ContentView/MeasurementCanvas/RegionVertexOnCartesian.h"

#include "AreaPoints/ArcPoints.h"
#include "AreaPoints/CreateRegionVertex.h"
#include "Extension/ListPointExtension.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"

namespace app {

RegionVertexOnCartesian::RegionVertexOnCartesian(const qor::LayerRecord& layer, bool clamp, int areaMaxRange) {
    const auto regions = layer.readOnlyRegions();
    const auto lists = qor::CreateRegionVertex::layer(areaMaxRange, layer, clamp);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const auto& region = regions[i];
        // Arcs are read from their own record in floating point, so neither clamp nor areaMaxRange
        // reaches them.
        if (const auto* arc = region ? region->as<qor::RegionArcRecord>() : nullptr) {
            std::vector<qor::Offset> ends;
            for (const auto& p : qor::ArcPoints::getFloating(*arc)) ends.emplace_back(p.x, p.y);
            _vertices.push_back(std::move(ends));
        } else {
            // An empty list keeps later regions aligned with their indices.
            _vertices.push_back(i < lists.size() ? ListPointExtension::toCartesian(lists[i]) : std::vector<qor::Offset>{});
        }
        _shifts.emplace_back(region ? -region->shiftY() : 0, region ? region->shiftX() : 0);
    }
}

}  // namespace app
