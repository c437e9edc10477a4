#pragma once

#include <vector>

#include "Common/IndexOutOfRangeError.h"
#include "VntLib/Data/RegionParameter/AreaParameterRecord.h"

namespace qor {

// The region parameter values of all areas, in area order.
struct AreaParameterData {
    std::vector<AreaParameterRecord> areas;

    AreaParameterData() = default;
    explicit AreaParameterData(std::vector<AreaParameterRecord> list) : areas(std::move(list)) {}

    int length() const { return static_cast<int>(areas.size()); }

    // Throws IndexOutOfRangeError for an area index outside the list.
    AreaParameterRecord& operator[](int areaIndex) {
        IndexOutOfRangeError::check(areaIndex, areas.size());
        return areas[static_cast<std::size_t>(areaIndex)];
    }
    const AreaParameterRecord& operator[](int areaIndex) const {
        IndexOutOfRangeError::check(areaIndex, areas.size());
        return areas[static_cast<std::size_t>(areaIndex)];
    }
};

}  // namespace qor
