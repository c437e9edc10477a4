/*
 * Chooses a grid spacing from the sensor range and the visible width, then derives the rectangle
 * the lines cover.
 */
#include "Model/GridLineInfo.h"

#include <algorithm>
#include <cmath>

namespace canvas {

GridLineInfo::GridLineInfo(QSizeF visibleSize, QPointF center, int maxRange, QPointF visibleOffset) {
    const double h = std::min(center.x(), center.y());
    verticalDrawRange = {visibleOffset.y(), visibleOffset.y() + visibleSize.height()};
    horizontalDrawRange = {visibleOffset.x(), visibleOffset.x() + visibleSize.width()};
    viewportRect = QRectF(visibleOffset, visibleSize);
    double e = 0;
    if (maxRange > 0) {
        const double perMm = h / maxRange;
        bool stopped = false;
        for (const int f : {10000, 1000, 100, 10}) {
            interval = perMm * f;
            // The remainder moves the left and top edges onto a grid line: a range of 25000 at
            // 10000 spacing starts two whole intervals before the centre.
            e = perMm * (maxRange % f);
            // With h 300 and range 60000, a visible width of 600 keeps 50 px (12 intervals), while
            // 60 moves on to 5 px.
            if (std::min(2 * h, visibleSize.width()) / interval > 4) {
                stopped = true;
                break;
            }
            ++levelIndex;
        }
        if (!stopped) levelIndex = 4;
    }
    gridRect = QRectF(QPointF(center.x() - h + e, center.y() - h + e), QPointF(center.x() + h, center.y() + h));
}

std::optional<GridLineInfo> GridLineInfo::compute(QSizeF areaSize, const QTransform& viewport, int maxRange) {
    const double z = viewport.m11();
    // The negated comparisons turn away NaN as well.
    if (!(areaSize.width() > 0) || !(areaSize.height() > 0) || !(z > 0)) return std::nullopt;
    // Undoes the viewport: at zoom 2 and dx -100 the visible part starts at x 50.
    return GridLineInfo(areaSize / z, QPointF(areaSize.width() / 2, areaSize.height() / 2), maxRange,
                        QPointF(-viewport.dx() / z, -viewport.dy() / z));
}

double GridLineInfo::getInterval(int level) const { return std::pow(10.0, level) * interval; }

double GridLineInfo::getNumOfGridOnApp() const { return gridRect.width() / interval; }

bool GridLineInfo::isUsable() const { return std::isfinite(interval) && interval > 0; }

}  // namespace canvas
