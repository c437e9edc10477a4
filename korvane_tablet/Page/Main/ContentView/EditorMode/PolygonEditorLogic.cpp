/*
 * Thins out the current polygon's vertices and commits the result as a new region record built
 * from the old one.
 */
#include "Page/Main/ContentView/EditorMode/PolygonEditorLogic.h"

#include <algorithm>

#include "RegionPath/AdjustData.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

namespace app {

void PolygonEditorLogic::reducePoints() {
    const qor::RegionPtr region = currentRegion();
    const auto* polygon = region ? region->as<qor::RegionPolygonRecord>() : nullptr;
    if (!polygon) return;
    std::vector<qor::IntPoint> points = polygon->cloneVertices();
    // The first (0, 0) vertex is taken out before the decimation, which could otherwise drop or
    // shift it, and is put back as the last one.
    const auto origin = std::find(points.begin(), points.end(), qor::IntPoint{0, 0});
    if (origin != points.end()) points.erase(origin);
    points = qor::AdjustData::decimatePoints(points);
    points.push_back({0, 0});
    commitCurrent(std::make_shared<qor::RegionPolygonRecord>(*region, std::move(points)));
}

}  // namespace app
