#pragma once

#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/RegionPath.h"

namespace qor {

// Path of a free region: a fan from the origin through the vertices in scan order.
class FreePath {
public:
    static RegionPath create(const std::vector<Offset>& vertices, Offset origin);
};

}  // namespace qor
