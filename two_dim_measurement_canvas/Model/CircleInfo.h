#pragma once

#include <QPointF>
#include <QSizeF>

namespace canvas {

// The range of radii around the centre that the visible rectangle can show, so that
// only range circles that may cross the view are drawn.
class CircleInfo {
public:
    CircleInfo(QSizeF visibleSize, QPointF visibleOffset, QPointF center);

    double minimum = 0;
    double maximum = 0;
    int nearestCornerIndex = 0;
};

}  // namespace canvas
