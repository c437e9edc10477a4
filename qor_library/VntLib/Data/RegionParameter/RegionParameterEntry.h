#pragma once

#include <cstdint>
#include <string>

#include "VntLib/Data/Parameter/ParameterEntry.h"

namespace qor {

// A published region parameter value: name, integer value, area and region.
struct RegionParameterEntry : ParameterEntry<std::int64_t> {
    int areaIndex = 0;
    int regionIndex = 0;

    // The initial entry: empty name, value 0, area 0, region 0.
    RegionParameterEntry() : ParameterEntry<std::int64_t>{"", 0} {}
    RegionParameterEntry(std::string name, std::int64_t value, int area, int region)
        : ParameterEntry<std::int64_t>{std::move(name), value}, areaIndex(area), regionIndex(region) {}

    bool operator==(const RegionParameterEntry&) const = default;
};

}  // namespace qor
