#pragma once

#include <optional>

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace canvas {

// The grid spacing shared by the background grid and the rulers (10 m, 1 m, 10 cm or
// 1 cm, the coarsest that puts more than four lines across the visible part), the
// rectangle the grid lines cover and the visible part of the scene. All values are
// scene pixels at zoom 1.
class GridLineInfo {
public:
    struct DrawRange {
        double minimum = 0;
        double maximum = 10000;
        bool contains(double v) const { return minimum <= v && v <= maximum; }
    };

    GridLineInfo(QSizeF visibleSize, QPointF center, int maxRange, QPointF visibleOffset);

    // The grid of a canvas area of this size under this viewport matrix; none while
    // the area has no size or the view no positive zoom.
    static std::optional<GridLineInfo> compute(QSizeF areaSize, const QTransform& viewport, int maxRange);

    QRectF gridRect;
    QRectF viewportRect;
    int levelIndex = 0;
    double interval = 0;
    DrawRange verticalDrawRange;
    DrawRange horizontalDrawRange;

    double getInterval(int level) const;
    double getNumOfGridOnApp() const;
    // False when no spacing could be chosen (no maximum range, no size): nothing is drawn.
    bool isUsable() const;
};

}  // namespace canvas
