#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PolygonView.h"

#include <QPainter>
#include <cmath>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"

namespace app {

QPolygonF PolygonView::modelPolygon(const AbstPolygonModel& model) {
    const auto& points = *model.points();
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()) + 2);
    polygon.append(model.origin);
    for (const QPointF& p : points) polygon.append(p);
    polygon.append(model.origin);
    return polygon;
}

QPolygonF PolygonView::reduced(const QPolygonF& polygon, double step) {
    QPolygonF result;
    result.reserve(polygon.size());
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& p = polygon[i];
        const bool last = i + 1 == polygon.size();
        if (result.isEmpty() || last ||
            std::abs(p.x() - result.back().x()) + std::abs(p.y() - result.back().y()) >= step) {
            result.append(p);
        }
    }
    return result;
}

void PolygonView::transform(canvas::CanvasContext, const QTransform& sceneMatrix) {
    auto& model = *_service->model();
    // The scene matrix changes with the canvas size and rotation: map again then too.
    if (!model.dirty && sceneMatrix == _matrix) return;
    _matrix = sceneMatrix;
    _screen = sceneMatrix.map(modelPolygon(model));
    _fillOutlineZoom = -1;
    model.dirty = false;
}

void PolygonView::paint(canvas::CanvasContext, QPainter& painter, QSizeF) {
    if (!visible() || _screen.size() < 2) return;
    for (const auto& paint : _service->model()->paints) {
        painter.save();
        if (paint.style == canvas::CanvasPaint::Style::fill) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(Qt::NoPen);
            painter.setBrush(paint.brush());
            const double zoom = ScreenPen::painterZoom(painter);
            if (zoom != _fillOutlineZoom) {
                _fillOutline = zoom > 0 ? reduced(_screen, 1 / zoom) : _screen;
                _fillOutlineZoom = zoom;
            }
            painter.drawPolygon(_fillOutline, Qt::WindingFill);
        } else {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(ScreenPen::pen(paint, painter));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(_screen);
        }
        painter.restore();
    }
}

}  // namespace app
