#pragma once

#include <optional>
#include <vector>

#include "VntLib/Utility/IntPoint.h"

namespace qor {

// Helpers on lists of integer points; none changes its argument.
class ListPointExtension {
public:
    // Ascending PointExtension::angle, stable (equal angles keep their order);
    // then the first (0, 0), if any, is moved to the end.
    static std::vector<IntPoint> sortByAngle(const std::vector<IntPoint>& points);
    // The largest y; nothing for an empty list.
    static std::optional<int> getMaxYValue(const std::vector<IntPoint>& points);
    // The largest rounded distance from (0, 0); nothing for an empty list.
    static std::optional<int> getMaxDistance(const std::vector<IntPoint>& points);
};

}  // namespace qor
