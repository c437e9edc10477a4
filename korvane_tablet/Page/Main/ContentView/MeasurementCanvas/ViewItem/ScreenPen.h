#pragma once

#include <cmath>

#include <QPainter>
#include <QPen>

#include "Model/CanvasPaint.h"

namespace app {

// Stroke widths of drawn objects are kept in scene units divided by the canvas zoom (2 / zoom
// stays 2 pixels on the screen). Strokes are drawn with cosmetic pens, so the width is turned
// back into screen pixels with the zoom of the painter's transformation.
class ScreenPen {
public:
    static double painterZoom(const QPainter& painter) {
        const QTransform& t = painter.worldTransform();
        return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    }
    static QPen pen(const canvas::CanvasPaint& paint, const QPainter& painter) {
        canvas::CanvasPaint screen = paint;
        const double zoom = painterZoom(painter);
        screen.width = zoom > 0 ? paint.width * zoom : paint.width;
        return screen.screenPen();
    }
};

}  // namespace app
