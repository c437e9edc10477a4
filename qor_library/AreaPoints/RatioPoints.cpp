/*
 * Yields the points of a ratio region by passing the layer's maximum offset to
 * DependentRegionPoints.
 */
#include "AreaPoints/RatioPoints.h"

#include "AreaPoints/DependentRegionPoints.h"

namespace qor {

std::vector<IntPoint> RatioPoints::get(const LayerMeta& meta, int offset, bool clamp) {
    return DependentRegionPoints::gets(meta.getMaxOffset(), offset, clamp);
}

}  // namespace qor
