#pragma once

#include "VntLib/Controller/AreaCommand/AbstractAreaResult.h"

namespace qor {

// The outcome of writing one area and layer.
struct AWResult : AbstractAreaResult {
    int areaNumber = 0;
    int layerId = 0;
};

}  // namespace qor
