#pragma once

#include "File/Plom/Grouping.h"
#include "VntLib/Data/RegionParameter/AreaParameterData.h"

#include <vector>

namespace qor {

class CreateRegionParam {
public:
    // One record per area group (from area 1 when skipFirstArea), holding the
    // parameters of the region lines of the area's first layer; every record keeps
    // its own area number.
    static AreaParameterData fromFile(const std::vector<Grouping::Area>& groups,
                                      bool skipFirstArea);
};

}  // namespace qor
