/*
 * Maps one line's path through the scene matrix only when something changed, and strokes the kept
 * result on each paint.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/LineView.h"

#include <QPainter>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"

namespace app {

void LineView::transform(canvas::CanvasContext, const QTransform& sceneMatrix) {
    auto& model = *_service->model();
    // The _path test forces the first mapping even if the model is clean and the matrix equals the
    // default identity.
    if (!model.dirty && _path && sceneMatrix == _matrix) return;
    _matrix = sceneMatrix;
    _path = sceneMatrix.map(model.rawPath());
    // A later updatePath or rotation sets the flag again.
    model.dirty = false;
}

void LineView::paint(canvas::CanvasContext, QPainter& painter, QSizeF) {
    if (!visible() || !_path) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.strokePath(*_path, ScreenPen::pen(_service->model()->paint, painter));
    painter.restore();
}

}  // namespace app
