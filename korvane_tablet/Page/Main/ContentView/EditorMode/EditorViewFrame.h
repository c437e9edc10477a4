#pragma once

#include <cmath>

#include "VntLib/Utility/IntPoint.h"

namespace app {

// How the displayed canvas shows the plane: turned by rotRad and, when flipped, mirrored left to
// right. Editors show vertices and origins in this frame, so typed numbers match what the user
// sees; toCanvas is the inverse of toShown (both round halves away from zero).
struct EditorViewFrame {
    double rotRad = 0.0;
    bool isFlip = false;

    static qor::IntPoint rotate(qor::IntPoint p, double angle) {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        return {static_cast<int>(std::round(p.x * c - p.y * s)), static_cast<int>(std::round(p.x * s + p.y * c))};
    }
    qor::IntPoint toShown(qor::IntPoint canvas) const {
        if (isFlip) canvas.x = -canvas.x;
        return rotate(canvas, -rotRad);
    }
    qor::IntPoint toCanvas(qor::IntPoint shown) const {
        qor::IntPoint p = rotate(shown, rotRad);
        if (isFlip) p.x = -p.x;
        return p;
    }
};

}  // namespace app
