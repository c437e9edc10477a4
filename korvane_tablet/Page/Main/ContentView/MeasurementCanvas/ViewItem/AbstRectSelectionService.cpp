/*
 * Spans the band between the press point and the pointer, in scene pixels while dragging and in
 * local coordinates at the end; dragStart must come first, since it stores the press point in both
 * systems.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstRectSelectionService.h"

namespace app {

void AbstRectSelectionService::dragStart(canvas::CanvasContext, QPointF local, QPointF pixels, canvas::ButtonKind) {
    _pressPixels = pixels;
    _model->start = local;
}

void AbstRectSelectionService::dragging(canvas::CanvasContext, QPointF, QPointF pixels, canvas::ButtonKind) {
    _model->setRect(SelectionRect::spanning(_pressPixels, pixels));
}

void AbstRectSelectionService::dragEnd(canvas::CanvasContext, QPointF local, QPointF, canvas::ButtonKind) {
    _model->setRect(SelectionRect::spanning(_model->start, local));
}

}  // namespace app
