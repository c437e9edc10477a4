#pragma once

#include <vector>

#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

namespace qor {

class PolygonPoints {
public:
    // A copy of the polygon's (or free region's) vertices.
    static std::vector<IntPoint> get(const RegionPolygonRecord& region) { return region.cloneVertices(); }
};

}  // namespace qor
