#pragma once

#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace qor {

// The detectable area in the sensor frame (y forward): the sector of the field of view of
// radius areaMaxRange centred on the front, without the disc of radius minRange around the
// sensor. Region paths are intersected with it before the ranges that are written are
// computed; it is the canvas's maximum-area path mirrored back into this frame.
class DetectableAreaPath {
public:
    static RegionPath create(const VntInformation& information);
    // Each region path intersected with the detectable area.
    static RegionPath clip(const RegionPath& detectableArea, const RegionPath& region);
};

}  // namespace qor
