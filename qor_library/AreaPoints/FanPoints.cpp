/*
 * Feeds the fan limit into the shared point builder; the limit is computed even when clamp is off.
 */
#include "AreaPoints/FanPoints.h"

#include "AreaPoints/DependentRegionPoints.h"
#include "AreaPoints/GetYMaxOfFanType.h"

namespace qor {

std::vector<IntPoint> FanPoints::get(const LayerMeta& meta, int offset, bool clamp) {
    return DependentRegionPoints::gets(GetYMaxOfFanType::get(meta), offset, clamp);
}

}  // namespace qor
