/*
 * Builds a rectangle's four corners from two opposite vertices, without sorting or normalising
 * them.
 */
#include "AreaPoints/RectPoints.h"

namespace qor {

std::vector<IntPoint> RectPoints::get(const RegionRectRecord& region) {
    const IntPoint v1 = region.vertex1();
    const IntPoint v2 = region.vertex2();
    return {v1, {v1.x, v2.y}, v2, {v2.x, v1.y}};
}

}  // namespace qor
