/*
 * Fills the model's stored rectangle as it stands, with no mapping on the way; a hidden model
 * returns early and so keeps its dirty mark until it is painted.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RectSelectionView.h"

#include <QPainter>

namespace app {

RectSelectionView::RectSelectionView(std::shared_ptr<AbstRectSelectionService> service, canvas::CanvasPaint fillPaint)
    : _service(std::move(service)), _fillPaint(fillPaint) {}

void RectSelectionView::paint(canvas::CanvasContext, QPainter& painter, QSizeF) {
    const auto& model = _service->model();
    if (!model->visible) return;
    painter.fillRect(model->rect().toQRectF(), _fillPaint.brush());
    model->dirty = false;
}

}  // namespace app
