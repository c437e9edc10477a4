#pragma once

namespace app {

// The start point of a region-origin drag on the canvas (millimetres) and how far the origin may
// move from it in each direction.
struct MoveableRange {
    int startX = 0;
    int startY = 0;
    double top = 0.0;
    double bottom = 0.0;
    double left = 0.0;
    double right = 0.0;

    bool operator==(const MoveableRange&) const = default;
};

}  // namespace app
