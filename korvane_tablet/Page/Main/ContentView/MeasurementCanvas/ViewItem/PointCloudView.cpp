#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PointCloudView.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>

namespace app {

void PointCloudView::transform(canvas::CanvasContext, const QTransform& sceneMatrix) {
    if (sceneMatrix == _matrix) return;
    _matrix = sceneMatrix;
    _service->model()->dirty = true;
}

void PointCloudView::paint(canvas::CanvasContext, QPainter& painter, QSizeF size) {
    auto& model = *_service->model();
    // The part of the scene the painter shows, with a margin of a few pixels; squares wholly
    // outside it are left out on a pixel device (a recording keeps every square).
    const QTransform world = painter.worldTransform();
    bool invertible = false;
    const QTransform toScene = world.inverted(&invertible);
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster) invertible = false;
    QRectF device(QPointF(0, 0), size);
    if (const QPaintDevice* target = painter.device()) {
        device |= QRectF(0, 0, target->width(), target->height());
    }
    const QRectF shown = invertible ? toScene.mapRect(device.adjusted(-4, -4, 4, 4)) : QRectF();
    if (model.dirty || !_cached || world != _squaresWorld || !_squaresShown.contains(shown)) {
        QPainterPath squares;
        squares.setFillRule(Qt::WindingFill);
        const auto& points = *model.points();
        squares.reserve(static_cast<int>(points.size()) * 5);
        const double h = model.dotSize;
        // Each corner mapped by the scene matrix, as mapping the square as one polygon does.
        for (const QPointF& p : points) {
            const QPointF a = _matrix.map(QPointF(p.x() - h, p.y() - h));
            const QPointF b = _matrix.map(QPointF(p.x() + h, p.y() - h));
            const QPointF c = _matrix.map(QPointF(p.x() + h, p.y() + h));
            const QPointF d = _matrix.map(QPointF(p.x() - h, p.y() + h));
            if (invertible) {
                const double left = std::min({a.x(), b.x(), c.x(), d.x()});
                const double right = std::max({a.x(), b.x(), c.x(), d.x()});
                const double top = std::min({a.y(), b.y(), c.y(), d.y()});
                const double bottom = std::max({a.y(), b.y(), c.y(), d.y()});
                if (right < shown.left() || left > shown.right() || bottom < shown.top() || top > shown.bottom()) {
                    continue;
                }
            }
            squares.moveTo(a);
            squares.lineTo(b);
            squares.lineTo(c);
            squares.lineTo(d);
            squares.lineTo(a);
            squares.closeSubpath();
        }
        _squares = std::move(squares);
        _squaresWorld = world;
        _squaresShown = invertible ? toScene.mapRect(device.adjusted(-64, -64, 64, 64)) : QRectF();
        _cached = true;
    }
    model.dirty = false;
    if (!visible()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(_squares, model.paint.brush());
    painter.restore();
}

}  // namespace app
