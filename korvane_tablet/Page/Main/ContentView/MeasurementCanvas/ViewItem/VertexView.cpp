/*
 * Maps the marker's path into scene pixels in transform and fills that cached copy in paint.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/VertexView.h"

#include <QPainter>

namespace app {

void VertexView::transform(canvas::CanvasContext, const QTransform& sceneMatrix) {
    auto& model = *_service->model();
    // The cached path is reused only while the model is unchanged, a path exists and the matrix is
    // the same.
    if (!model.isDirty && _path && sceneMatrix == _matrix) return;
    _matrix = sceneMatrix;
    _path = sceneMatrix.map(model.rawPath());
    model.isDirty = false;
}

void VertexView::paint(canvas::CanvasContext, QPainter& painter, QSizeF) {
    if (!visible() || !_path) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(*_path, _service->model()->paint.brush());
    painter.restore();
}

}  // namespace app
