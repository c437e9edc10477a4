/*
 * Draws in scene coordinates, undoing the viewport's zoom and pan to find which part of the scene
 * is visible. Circles come first, then the grid lines, and the frame with its axes last, on top of
 * both. An unusable grid drops only the circles and lines, while a zoom that is not positive stops
 * the whole paint.
 */
#include "Painter/Element/BackgroundView.h"

#include <algorithm>
#include <vector>

#include <QLineF>
#include <QPainter>

#include "Model/CircleInfo.h"
#include "Model/GridLineInfo.h"

namespace canvas {

void BackgroundView::paint(CanvasContext, QPainter& painter, QSizeF size) {
    const QTransform viewport = _viewport ? _viewport() : QTransform();
    const double z = viewport.m11();
    // Written as a negation so that NaN is turned away too; the lines below divide by z.
    if (!(z > 0)) return;
    const QPointF c(size.width() / 2, size.height() / 2);
    const QSizeF visible = size / z;
    // At zoom 2, a shift of -100 puts the visible part 50 scene pixels along.
    const QPointF offset(-viewport.dx() / z, -viewport.dy() / z);
    const GridLineInfo g(visible, c, _maxRange, offset);
    // Half the side of the centred square: a size of 800 by 600 gives 300.
    const double h = std::min(c.x(), c.y());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (g.isUsable()) {
        const double step = g.interval;
        const CircleInfo k(visible, offset, c);
        painter.setPen(_gridPaint.screenPen());
        painter.setBrush(Qt::NoBrush);
        // Starts one step out, as a circle at 0 would have no radius. This loop and the two below
        // end only with a step above zero.
        for (double d = step; d < h; d += step) {
            if (k.minimum < d && d < k.maximum) painter.drawEllipse(c, d, d);
        }
        std::vector<QLineF> lines;
        for (double y = g.gridRect.top(); y < g.gridRect.bottom(); y += step) {
            if (g.verticalDrawRange.contains(y)) lines.emplace_back(c.x() - h, y, c.x() + h, y);
        }
        for (double x = g.gridRect.left(); x < g.gridRect.right(); x += step) {
            if (g.horizontalDrawRange.contains(x)) lines.emplace_back(x, c.y() - h, x, c.y() + h);
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(_framePaint.screenPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(c.x() - h, c.y() - h, 2 * h, 2 * h));
    painter.drawLine(QPointF(c.x(), c.y() + h), QPointF(c.x(), c.y() - h));
    painter.drawLine(QPointF(c.x() - h, c.y()), QPointF(c.x() + h, c.y()));
    painter.restore();
}

}  // namespace canvas
