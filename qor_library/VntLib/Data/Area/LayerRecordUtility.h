#pragma once

#include "VntLib/Data/Area/LayerRecord.h"

namespace qor {

// Region parameters shared by all regions of a layer.
class LayerRecordUtility {
public:
    // True for fewer than two regions; otherwise whether every region holds the
    // same region parameters as region 0.
    static bool isRegionParamsSameValue(const ILayerRecord& layer);

    // Gives every region after the first region 0's on delay, off delay and
    // hysteresis (each through a clone stored back); the minimum detectable size
    // stays per region. Changes the given layer.
    static void changeRegionParamsToPerArea(LayerRecord& layer);
};

}  // namespace qor
