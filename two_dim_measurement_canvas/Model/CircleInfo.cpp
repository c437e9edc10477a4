/*
 * Measures the four corners of the visible rectangle from the centre to find the smallest and
 * largest radius worth drawing. A view at offset (30, 40) of size 30 by 40 around centre (0, 0)
 * gives 50 and 100.
 */
#include "Model/CircleInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace canvas {

namespace circle_info_detail {
// Points on an axis count to its non-negative side, so the centre itself is in quadrant 1.
int quadrant(QPointF p) {
    if (p.x() >= 0 && p.y() >= 0) return 1;
    if (p.x() < 0 && p.y() >= 0) return 2;
    if (p.x() < 0 && p.y() < 0) return 3;
    return 4;
}
}  // namespace circle_info_detail

CircleInfo::CircleInfo(QSizeF visibleSize, QPointF visibleOffset, QPointF center) {
    const std::array<QPointF, 4> corners = {
        visibleOffset - center,
        visibleOffset + QPointF(visibleSize.width(), 0) - center,
        visibleOffset + QPointF(0, visibleSize.height()) - center,
        visibleOffset + QPointF(visibleSize.width(), visibleSize.height()) - center,
    };
    std::set<int> quadrants;
    for (int i = 0; i < 4; ++i) {
        const double d = std::hypot(corners[i].x(), corners[i].y());
        if (i == 0 || d > maximum) maximum = d;
        if (i == 0 || d <= minimum) {
            minimum = d;
            nearestCornerIndex = i;
        }
        quadrants.insert(circle_info_detail::quadrant(corners[i]));
    }
    // Corners in more than two quadrants mean the centre is in view, so circles of any small
    // radius can show.
    if (quadrants.size() > 2) {
        minimum = 0;
    } else if (quadrants.size() == 2) {
        const QPointF nearest = corners[nearestCornerIndex];
        minimum = std::min(nearest.x(), nearest.y());
    }
}

}  // namespace canvas
