#pragma once

#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Area/LayerRecord.h"

namespace qor {

// Region paths of a layer, in the sensor frame (millimetres, y forward). The paths are not
// limited to the detectable area here.
class CreatePath {
public:
    // The path of region `index`. vertexLists holds one vertex list per region of the layer,
    // earlierPaths at least the paths of regions 0 to index - 1, origin is the region's origin
    // offset (-shiftY, shiftX). Throws IndexOutOfRangeError for an index outside the layer.
    static RegionPath region(const LayerRecord& layer, const std::vector<std::vector<Offset>>& vertexLists, int index,
                             const std::vector<RegionPath>& earlierPaths, Offset origin);

    // One path per entry of origins, in order, each made with the paths before it.
    static std::vector<RegionPath> layer(const LayerRecord& layer, const std::vector<std::vector<Offset>>& vertexLists,
                                         const std::vector<Offset>& origins);

    // Outline paths of the reference area in the canvas's downward frame (y negated); an empty
    // outline is skipped, so the result can be shorter than the input.
    static std::vector<RegionPath> reference(const std::vector<std::vector<Offset>>& outlines);
};

}  // namespace qor
