#pragma once

#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/RegionParameter/AreaParameterData.h"

namespace qor {

// Merges region parameters held apart from the regions (multi-layer sensors)
// into the regions.
class AreaDataHelper {
public:
    // For every area position a, layer and region position r: the values of
    // parameter record (a, r) under "on_delay", "off_delay", "hysteresis" and
    // "minimum_detect_size", read as hexadecimal, replace the region's; a
    // missing or unreadable value leaves the region's as it was. Changes the
    // given area data (meant for the caller's own copy). Throws
    // IndexOutOfRangeError when the parameter data does not cover a position;
    // layers merged before that stay replaced.
    static void mergeWithParameter(AreaData& areaData, const AreaParameterData& areaParameterData);
};

}  // namespace qor
