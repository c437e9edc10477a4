/*
 * Fills the service's sector around the middle of the given size, and paints nothing for a value
 * that is not finite or a radius of zero or less.
 */
#include "Painter/Element/ArcView.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>

namespace canvas {

void ArcView::paint(CanvasContext, QPainter& painter, QSizeF size) {
    const auto& s = *_service;
    if (!std::isfinite(s.radius) || !std::isfinite(s.startAngle) || !std::isfinite(s.sweepAngle)) return;
    if (s.radius <= 0) return;
    const QPointF c(size.width() / 2, size.height() / 2);
    const QRectF box(c.x() - s.radius, c.y() - s.radius, 2 * s.radius, 2 * s.radius);
    constexpr double kDeg = 180.0 / std::numbers::pi;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // From a full turn on, the start angle no longer matters.
    if (std::abs(s.sweepAngle) >= 2 * std::numbers::pi) {
        path.addEllipse(box);
    } else {
        // Qt's angles run counter-clockwise on the y-down screen: negate.
        path.moveTo(c);
        // A start of 0 and a sweep of pi/2 give 0 and -90 degrees: the quarter right of and below
        // the middle.
        path.arcTo(box, -s.startAngle * kDeg, -s.sweepAngle * kDeg);
        path.closeSubpath();
    }
    painter.fillPath(path, s.paint.brush());
}

}  // namespace canvas
