#pragma once

#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/PathSegment.h"

namespace qor {

// One sub-path: a start point and the segments that follow it. Filling and the inside test treat
// every contour as closed by a straight line from its last point back to its start; `closed`
// only records whether the contour was closed explicitly (which matters for outlines).
struct PathContour {
    Offset start;
    std::vector<PathSegment> segments;
    bool closed = false;

    Offset end() const { return segments.empty() ? start : segments.back().to(); }
};

}  // namespace qor
