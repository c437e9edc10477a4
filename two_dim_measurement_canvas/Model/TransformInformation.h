#pragma once

#include <cmath>

#include <QTransform>

namespace canvas {

// Scale vector and translation vector of a 2-D view matrix (the z components are
// kept for the three-component form: scale z is 1, translation z is 0).
struct TransformInformation {
    double scaleX = 1;
    double scaleY = 1;
    double scaleZ = 1;
    double translateX = 0;
    double translateY = 0;
    double translateZ = 0;

    // Decomposes translation, rotation and scale of the matrix and keeps scale and
    // translation.
    static TransformInformation fromTransform(const QTransform& m) {
        TransformInformation info;
        info.scaleX = std::hypot(m.m11(), m.m12());
        info.scaleY = std::hypot(m.m21(), m.m22());
        info.translateX = m.dx();
        info.translateY = m.dy();
        return info;
    }

    bool operator==(const TransformInformation&) const = default;
};

}  // namespace canvas
