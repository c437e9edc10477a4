/*
 * Converts offsets to integer points in the same order.
 */
#include "Extension/ListOffsetExtension.h"

namespace app {

std::vector<qor::IntPoint> ListOffsetExtension::toPointList(const std::vector<qor::Offset>& offsets) {
    std::vector<qor::IntPoint> points;
    points.reserve(offsets.size());
    // Offsets that round to the same point stay as duplicates.
    for (const qor::Offset& o : offsets) points.push_back(qor::IntPoint::rounded(o.dx, o.dy));
    return points;
}

}  // namespace app
