#pragma once

#include <QPainterPath>

namespace canvas {

// Small path operations of the canvas. Every path made here fills with the winding
// rule (a path's default, odd-even, would leave holes where contours overlap).
class PathExtension {
public:
    static constexpr double kDashPeriod = 0.2;
    static constexpr double kDashLength = 0.1;

    static void moveToPos(QPainterPath& path, QPointF offset) { path.moveTo(offset); }
    static void lineToPos(QPainterPath& path, QPointF offset) { path.lineTo(offset); }
    // Dashes along every contour of the path, contour by contour: 0.1 of every 0.2
    // path units, then the rest after the last whole period. Curves are followed
    // as the path flattens them. The source path is not changed.
    static QPainterPath dashedPath(const QPainterPath& path);
};

}  // namespace canvas
