#pragma once

#include "VntLib/Data/Type/Region/RegionRecord.h"
#include "VntLib/Utility/IntPoint.h"

#include <vector>

namespace qor {

// Shape records from the values of a region line, over a base region.
class MakeRegionOf {
public:
    // The points with repeats removed, each kept at its first occurrence.
    static MutableRegionPtr polygon(const RegionRecord& base, const std::vector<IntPoint>& points);

    // vertex1 = the first point; vertex2 = the first point whose x and y both differ
    // from it, or (0, 0) when there is none.
    static MutableRegionPtr rectangle(const RegionRecord& base,
                                      const std::vector<IntPoint>& points);

    // Radius and angles from exactly three shape numbers, otherwise from the points
    // seen from the shifted origin; the smaller angle becomes the start.
    static MutableRegionPtr arc(const RegionRecord& base, const std::vector<double>& shape,
                                const std::vector<IntPoint>& points);
};

}  // namespace qor
