#pragma once

#include <vector>

#include "VntLib/Utility/IntPoint.h"

namespace qor {

class DependentRegionPoints {
public:
    // [(0, y)]: y is the limit when clamp is set and offset ≥ limit, else the
    // offset; a negative y becomes 0.
    static std::vector<IntPoint> gets(int limit, int offset, bool clamp);
};

}  // namespace qor
