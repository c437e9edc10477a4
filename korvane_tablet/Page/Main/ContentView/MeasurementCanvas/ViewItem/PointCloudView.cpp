#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PointCloudView.h"

#include <QPainter>

namespace app {

void PointCloudView::transform(canvas::CanvasContext, const QTransform& sceneMatrix) {
    _matrix = sceneMatrix;
    _service->model()->dirty = true;
}

void PointCloudView::paint(canvas::CanvasContext, QPainter& painter, QSizeF) {
    auto& model = *_service->model();
    if (model.dirty || !_cached) {
        QPainterPath squares;
        squares.setFillRule(Qt::WindingFill);
        const double h = model.dotSize;
        for (const QPointF& p : *model.points()) {
            const QPolygonF square{QPointF(p.x() - h, p.y() - h), QPointF(p.x() + h, p.y() - h),
                                   QPointF(p.x() + h, p.y() + h), QPointF(p.x() - h, p.y() + h),
                                   QPointF(p.x() - h, p.y() - h)};
            squares.addPolygon(_matrix.map(square));
            squares.closeSubpath();
        }
        _squares = std::move(squares);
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
