#pragma once

#include "VntLib/Controller/AreaCommand/AbstractAreaResult.h"
#include "VntLib/Data/Area/LayerRecord.h"

namespace qor {

// The outcome of reading one area and layer.
struct ARResult : AbstractAreaResult {
    LayerRecord layer{};
    int areaNumber = 0;
};

}  // namespace qor
