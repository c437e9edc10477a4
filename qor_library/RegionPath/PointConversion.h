/*
 * Converts integer and real points to Offset, singly or as whole lists, for the path geometry.
 */
#pragma once

#include <vector>

#include "RegionPath/Offset.h"
#include "VntLib/Utility/IntPoint.h"
#include "VntLib/Utility/RealPoint.h"

namespace qor {

inline Offset toOffset(const IntPoint& p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }
inline Offset toOffset(const RealPoint& p) { return {p.x, p.y}; }

// Order and duplicates are kept, so result[i] comes from points[i]; Point needs a toOffset
// overload.
template <class Point>
std::vector<Offset> toOffsets(const std::vector<Point>& points) {
    std::vector<Offset> result;
    result.reserve(points.size());
    for (const Point& p : points) {
        result.push_back(toOffset(p));
    }
    return result;
}

}  // namespace qor
