#pragma once

namespace app {

// The limits of one drag of a region's origin: how far (millimetres) a point may move from the
// reference point in each direction of the view, bounds included. The point is turned by
// `angle` (radians, the negated view rotation at the press) before it is compared, so the limits
// hold in the frame the user sees.
struct MoveableRange {
    double maxDy = 0.0;
    double minDy = 0.0;
    double minDx = 0.0;
    double maxDx = 0.0;
    double referenceX = 0.0;
    double referenceY = 0.0;
    double angle = 0.0;

    // (x, y) is already in the turned frame.
    bool isValid(double x, double y) const {
        const double dx = x - referenceX;
        const double dy = y - referenceY;
        return minDx <= dx && dx <= maxDx && minDy <= dy && dy <= maxDy;
    }

    bool operator==(const MoveableRange&) const = default;
};

}  // namespace app
