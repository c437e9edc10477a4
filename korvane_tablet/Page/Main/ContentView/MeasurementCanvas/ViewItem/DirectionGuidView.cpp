/*
 * Keeps scene-mapped copies of the model's two lines and strokes them with the model's paint,
 * remapping only after a model or matrix change.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DirectionGuidView.h"

#include <QPainter>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"

namespace app {

void DirectionGuidView::transform(canvas::CanvasContext, const QTransform& sceneMatrix) {
    const auto& model = _service->model();
    if (model->dirty || sceneMatrix != _matrix) {
        _matrix = sceneMatrix;
        _vertical = sceneMatrix.map(model->verticalLine());
        _horizontal = sceneMatrix.map(model->horizontalLine());
    }
    // Mapping does not depend on visibility, so a hidden crosshair has current lines as soon as it
    // is shown again.
    model->dirty = false;
}

void DirectionGuidView::paint(canvas::CanvasContext, QPainter& painter, QSizeF) {
    if (!visible()) return;
    const auto& model = _service->model();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ScreenPen::pen(model->paint, painter));
    painter.drawPath(_horizontal);
    painter.drawPath(_vertical);
    painter.restore();
}

}  // namespace app
