#pragma once

#include <vector>

#include "Common/IndexOutOfRangeError.h"
#include "VntLib/Data/RegionParameter/RegionParameterRecord.h"

namespace qor {

// The region parameter records of one area, in region order.
struct AreaParameterRecord {
    std::vector<RegionParameterRecord> regions;

    int length() const { return static_cast<int>(regions.size()); }

    // Throws IndexOutOfRangeError for a region index outside the list.
    RegionParameterRecord& operator[](int regionIndex) {
        IndexOutOfRangeError::check(regionIndex, regions.size());
        return regions[static_cast<std::size_t>(regionIndex)];
    }
    const RegionParameterRecord& operator[](int regionIndex) const {
        IndexOutOfRangeError::check(regionIndex, regions.size());
        return regions[static_cast<std::size_t>(regionIndex)];
    }
};

}  // namespace qor
