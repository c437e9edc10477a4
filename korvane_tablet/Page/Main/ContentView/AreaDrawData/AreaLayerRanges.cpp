/*
 * Computes the ranges a layer's regions cover inside the detectable area and stores them in a copy
 * of the layer. The steps feed each other: shape vertices become paths, the paths are clipped, and
 * the clipped paths are parsed into range lists. Lists and regions are matched by position, so the
 * order must survive every step.
 */
#include "Page/Main/ContentView/AreaDrawData/AreaLayerRanges.h"

#include "RegionPath/CreatePath.h"
#include "RegionPath/DetectableAreaPath.h"
#include "RegionPath/ParseAreaPath.h"
#include "RegionPath/RegionShapeVertices.h"

namespace app {

std::vector<qor::RegionPath> AreaLayerRanges::clippedPaths(const qor::VntInformation& information,
                                                           const qor::LayerRecord& layer) {
    const auto vertexLists = qor::RegionShapeVertices::layer(layer);
    const auto paths = qor::CreatePath::layer(layer, vertexLists, qor::RegionShapeVertices::origins(layer));
    const qor::RegionPath detectable = qor::DetectableAreaPath::create(information);
    std::vector<qor::RegionPath> clipped;
    clipped.reserve(paths.size());
    // One clipped path is added for each input path, in the same order, so an index still names
    // the same region.
    for (const qor::RegionPath& path : paths) clipped.push_back(qor::DetectableAreaPath::clip(detectable, path));
    return clipped;
}

std::vector<qor::RangeList> AreaLayerRanges::ranges(const qor::VntInformation& information,
                                                    const qor::LayerRecord& layer) {
    return qor::ParseAreaPath::parseLayerPath(information, layer, clippedPaths(information, layer));
}

qor::LayerRecord AreaLayerRanges::withRanges(const qor::VntInformation& information, const qor::LayerRecord& layer) {
    const std::vector<qor::RangeList> lists = ranges(information, layer);
    std::vector<qor::RegionPtr> regions;
    regions.reserve(static_cast<std::size_t>(layer.length()));
    for (int j = 0; j < layer.length(); ++j) {
        qor::MutableRegionPtr copy = layer[j]->clone();
        // If there are fewer lists than regions, the rest get an empty list instead of keeping
        // their old ranges: with 3 regions and 2 lists, region 2 ends up empty.
        copy->setRange(static_cast<std::size_t>(j) < lists.size() ? lists[static_cast<std::size_t>(j)] : qor::RangeList{});
        regions.push_back(copy);
    }
    return qor::LayerRecord(layer.id(), regions);
}

}  // namespace app
