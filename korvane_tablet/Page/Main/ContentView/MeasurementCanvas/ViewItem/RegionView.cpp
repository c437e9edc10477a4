/*
 * Fills a cached screen outline that transform rebuilds when the model is dirty or the matrix has
 * changed, so paint shows a model change only after the next transform.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionView.h"

#include <QPainter>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"

namespace app {

void RegionView::transform(canvas::CanvasContext, const QTransform& sceneMatrix) {
    auto& model = *_service->model();
    if (!model.dirty && sceneMatrix == _matrix) return;
    _matrix = sceneMatrix;
    _screen = sceneMatrix.map(model.rawPath());
    model.dirty = false;
}

QPainterPath RegionView::competeShadow(const QPainterPath& screen, double zoom) {
    // At zoom 2 the shift is 5 units; a zoom of 0 or less falls back to 10, which avoids a
    // division by zero.
    const double d = zoom > 0 ? 10 / zoom : 10;
    return screen.translated(d, d).subtracted(screen);
}

void RegionView::paint(canvas::CanvasContext, QPainter& painter, QSizeF) {
    if (!visible()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (_isRegionMoving && _isRegionMoving()) {
        painter.fillPath(competeShadow(_screen, ScreenPen::painterZoom(painter)), _shadowPaint.brush());
    }
    painter.fillPath(_screen, (_ownFill ? *_ownFill : _service->model()->fillPaint).brush());
    painter.restore();
}

}  // namespace app
