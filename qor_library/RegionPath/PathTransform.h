#pragma once

#include "RegionPath/Offset.h"

namespace qor {

// A two-dimensional affine map: x' = m11*x + m21*y + dx, y' = m12*x + m22*y + dy.
struct PathTransform {
    double m11 = 1.0;
    double m12 = 0.0;
    double m21 = 0.0;
    double m22 = 1.0;
    double dx = 0.0;
    double dy = 0.0;

    static PathTransform translation(Offset by) { return {1.0, 0.0, 0.0, 1.0, by.dx, by.dy}; }
    static PathTransform scaling(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }

    Offset map(Offset p) const { return {m11 * p.dx + m21 * p.dy + dx, m12 * p.dx + m22 * p.dy + dy}; }
    // The linear part only, for directions and axes.
    Offset mapVector(Offset v) const { return {m11 * v.dx + m21 * v.dy, m12 * v.dx + m22 * v.dy}; }
};

}  // namespace qor
