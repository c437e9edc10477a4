#pragma once

#include <string>

#include "VntLib/Data/Parameter/ParameterDetail.h"

namespace qor {

// A region parameter value as wire text, with the area and region position it
// belongs to.
struct RegionParameterDetail : ParameterDetail {
    int areaIndex = 0;
    int regionIndex = 0;

    RegionParameterDetail() = default;
    RegionParameterDetail(std::string name, std::string value, int area, int region)
        : ParameterDetail{std::move(name), std::move(value)}, areaIndex(area), regionIndex(region) {}

    // The area index padded with "0" to two digits, the region index, then
    // "," + name + "=" + value: area 3, region 1, on_delay=0A gives "031,on_delay=0A".
    std::string toString() const;

    bool operator==(const RegionParameterDetail&) const = default;
};

}  // namespace qor
