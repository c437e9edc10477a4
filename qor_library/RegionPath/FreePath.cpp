/*
 * Draws a free region by sorting its vertices around (0, 0) first and only then shifting each by
 * the origin.
 */
#include "RegionPath/FreePath.h"

#include "RegionPath/ListOffsetExtension.h"

namespace qor {

RegionPath FreePath::create(const std::vector<Offset>& vertices, Offset origin) {
    RegionPath path;
    if (vertices.empty()) {
        return path;
    }
    path.moveTo(origin);
    for (const Offset& v : ListOffsetExtension::sortAngle(vertices)) {
        path.lineTo(origin + v);
    }
    return path;
}

}  // namespace qor
