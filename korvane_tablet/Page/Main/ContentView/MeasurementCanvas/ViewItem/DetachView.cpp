/*
 * Maps the raw line and handle paths of the service's model through the scene matrix and paints
 * the mapped copies. Painting uses what the last effective transform call stored, so transform has
 * to run first after a model or matrix change. Both steps do nothing while the view is hidden.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DetachView.h"

#include <QPainter>

#include "Extensions/PathExtension.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"

namespace app {

DetachView::DetachView(std::shared_ptr<DetachVertexService> service, std::shared_ptr<const MeasurementCanvasProvider> provider,
                       bool visible)
    : AbstViewItem(visible), _service(std::move(service)), _provider(std::move(provider)) {}

void DetachView::transform(canvas::CanvasContext, const QTransform& sceneMatrix) {
    if (!visible()) return;
    const auto& model = _service->model();
    // The dirty flag is cleared only after mapping, so a change made while hidden stays pending
    // until the view is shown.
    if (!model->dirty && sceneMatrix == _matrix) return;
    _matrix = sceneMatrix;
    _linePath = sceneMatrix.map(model->rawLinePath);
    _detachPath = sceneMatrix.map(model->rawDetachPath);
    model->dirty = false;
}

void DetachView::paint(canvas::CanvasContext, QPainter& painter, QSizeF) {
    if (!visible()) return;
    canvas::CanvasPaint line = _provider ? _provider->detachLinePaint() : canvas::CanvasPaint{};
    canvas::CanvasPaint handle =
        _provider ? _provider->detachHandlePaint() : canvas::CanvasPaint{QColor(0xFF, 0x52, 0x52)};
    const double zoom = ScreenPen::painterZoom(painter);
    line.style = canvas::CanvasPaint::Style::stroke;
    // At zoom 4 the width is 0.25; a zoom of zero or less gives 1.0 instead of a division.
    line.width = zoom > 0 ? 1.0 / zoom : 1.0;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ScreenPen::pen(line, painter));
    painter.drawPath(canvas::PathExtension::dashedPath(_linePath));
    painter.setPen(Qt::NoPen);
    painter.fillPath(_detachPath, handle.brush());
    painter.restore();
}

}  // namespace app
