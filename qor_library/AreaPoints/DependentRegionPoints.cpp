/*
 * Places a dependent region on the front axis: limit 3000 and offset 3500 give (0, 3000) with
 * clamp and (0, 3500) without.
 */
#include "AreaPoints/DependentRegionPoints.h"

#include <algorithm>

namespace qor {

std::vector<IntPoint> DependentRegionPoints::gets(int limit, int offset, bool clamp) {
    const int y = clamp && offset >= limit ? limit : offset;
    return {IntPoint{0, std::max(0, y)}};
}

}  // namespace qor
