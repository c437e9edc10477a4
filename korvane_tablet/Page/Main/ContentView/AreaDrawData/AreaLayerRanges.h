#pragma once

#include <vector>

#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Area/LayerRecord.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Pair.h"

namespace app {

// The region of a layer that the sensor is given: every region's path in the sensor frame,
// clipped to the detectable area (the canvas draws the same clipped paths, mirrored), and from
// those the per-step (near, far) ranges. Works on the given layer only; the edit model's layers
// never receive ranges from here.
class AreaLayerRanges {
public:
    // One path per region, in region order, clipped to the detectable area.
    static std::vector<qor::RegionPath> clippedPaths(const qor::VntInformation& information,
                                                     const qor::LayerRecord& layer);
    // One range list per region, in region order.
    static std::vector<qor::RangeList> ranges(const qor::VntInformation& information, const qor::LayerRecord& layer);
    // A copy of the layer whose region j carries range list j.
    static qor::LayerRecord withRanges(const qor::VntInformation& information, const qor::LayerRecord& layer);
};

}  // namespace app
