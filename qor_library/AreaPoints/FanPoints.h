#pragma once

#include <vector>

#include "AreaPoints/LayerMeta.h"

namespace qor {

class FanPoints {
public:
    // The fan's point on the front axis, cut to the fan limit when clamp is set.
    static std::vector<IntPoint> get(const LayerMeta& meta, int offset, bool clamp);
};

}  // namespace qor
