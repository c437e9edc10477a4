#pragma once

#include <vector>

#include "AreaPoints/LayerMeta.h"

namespace qor {

class RatioPoints {
public:
    // The point on the front axis of a ratio or straight region, cut to the plain
    // limit (LayerMeta::getMaxOffset) when clamp is set.
    static std::vector<IntPoint> get(const LayerMeta& meta, int offset, bool clamp);
};

}  // namespace qor
