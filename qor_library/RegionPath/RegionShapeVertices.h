#pragma once

#include <vector>

#include "RegionPath/Offset.h"
#include "VntLib/Data/Area/LayerRecord.h"

namespace qor {

// The vertex lists and origin offsets from which region paths are made, taken from the records
// as they are: an arc's two unrounded end points, a rectangle's four corners, a polygon's or
// free region's vertices, and (0, offset) for a straight, fan or ratio region, its offset not
// limited. The range completion uses these; the editor limits dependent offsets itself.
class RegionShapeVertices {
public:
    static std::vector<Offset> region(const RegionRecord& region);
    // (-shiftY, shiftX)
    static Offset origin(const RegionRecord& region);
    static std::vector<std::vector<Offset>> layer(const LayerRecord& layer);
    static std::vector<Offset> origins(const LayerRecord& layer);
};

}  // namespace qor
