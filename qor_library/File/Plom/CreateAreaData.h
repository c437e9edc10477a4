#pragma once

#include "File/Plom/Grouping.h"
#include "VntLib/Data/Area/AreaData.h"

#include <vector>

namespace qor {

class CreateAreaData {
public:
    // Area i (by position) gets area number i, its layer j id j, and region k of a
    // layer is the region line k read with index k.
    static AreaData fromFile(const std::vector<Grouping::Area>& groups, bool multiLayer);
};

}  // namespace qor
