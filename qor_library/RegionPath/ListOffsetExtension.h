#pragma once

#include <vector>

#include "RegionPath/Offset.h"

namespace qor {

// Sorting and searching lists of offsets. None of the operations changes the given list.
class ListOffsetExtension {
public:
    // Index of the first offset with |x| < 1e-4 and |y| < 1e-4 (both strictly), -1 when none.
    static int indexOfWithTol(const std::vector<Offset>& offsets);

    // Ascending OffsetExt::angle, equal angles farther first; the first offset near the origin
    // (indexOfWithTol of the sorted list) is removed and the exact origin appended.
    static std::vector<Offset> sortByAngle(const std::vector<Offset>& offsets);

    // Ascending OffsetExt::changeRad0To2Pi, equal angles farther first; the first offset near the
    // origin is removed and the exact origin put at the front, or at the end with isZeroSetLast.
    static std::vector<Offset> sortAngle(const std::vector<Offset>& offsets, bool isZeroSetLast = false);

    static std::vector<double> distance(const std::vector<Offset>& offsets);

    // The quadrants met, in order of first appearance.
    static std::vector<int> getQuadrants(const std::vector<Offset>& offsets);

    // An offset with the largest y (the first of equal ones). The list must not be empty.
    static Offset getBiggestYValue(const std::vector<Offset>& offsets);

    // An offset farthest from the origin (the first of equal ones); the origin for an empty list.
    static Offset getLongestDistance(const std::vector<Offset>& offsets);
};

}  // namespace qor
