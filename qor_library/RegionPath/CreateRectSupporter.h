#pragma once

#include <functional>
#include <vector>

#include "RegionPath/Offset.h"

namespace qor {

// Puts the corners of a rectangle (relative to the region origin) into drawing order for the
// outline that also covers the space between the origin and the rectangle.
class CreateRectSupporter {
public:
    // Throws std::invalid_argument unless there are exactly four corners.
    static std::vector<Offset> getPathVertices(const std::vector<Offset>& corners, const std::vector<int>& quadrants);

    // [p, q] or [q, p]: the point with the smaller |y| first, the given order when equal.
    static std::vector<Offset> sortByYAxis(Offset p, Offset q);

    // Moves the first element of `from` that passes `test`, if any, to the end of `to`.
    static void _moveElement(std::vector<Offset>& from, std::vector<Offset>& to,
                             const std::function<bool(const Offset&)>& test);
};

}  // namespace qor
