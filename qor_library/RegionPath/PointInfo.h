#pragma once

namespace qor {

// One candidate of the vertex reduction: the farthest point of an index range from the line
// through the range's end points.
struct PointInfo {
    double distance = 0.0;
    int index = 0;
    int start = 0;
    int end = 0;
};

}  // namespace qor
