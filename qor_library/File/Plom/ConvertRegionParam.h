#pragma once

#include "VntLib/Data/RegionParameter/RegionParameterRecord.h"

#include <string_view>

namespace qor {

class ConvertRegionParam {
public:
    // The region parameters of one region line at that area and region position.
    static RegionParameterRecord logToRecord(std::string_view line, int area, int region);
};

}  // namespace qor
