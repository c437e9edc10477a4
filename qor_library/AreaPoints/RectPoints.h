#pragma once

#include <vector>

#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"

namespace qor {

class RectPoints {
public:
    // [vertex1, (vertex1.x, vertex2.y), vertex2, (vertex2.x, vertex1.y)]: the corners
    // in order around the rectangle, indexed as the rectangle's modifyVertex.
    static std::vector<IntPoint> get(const RegionRectRecord& region);
};

}  // namespace qor
