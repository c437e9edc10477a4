#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PolygonView.h"

#include <QPainter>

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

void PolygonView::transform(canvas::CanvasContext, const QTransform& sceneMatrix) {
    auto& model = *_service->model();
    // The scene matrix changes with the canvas size and rotation: map again then too.
    if (!model.dirty && sceneMatrix == _matrix) return;
    _matrix = sceneMatrix;
    _screen = sceneMatrix.map(modelPolygon(model));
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
            painter.drawPolygon(_screen, Qt::WindingFill);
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
