/*
 * Handles taps and drags on one existing vertex marker. tapDown() either removes the vertex or
 * makes it current, and a drag is accepted only once a current vertex exists. The marker holds
 * just a step number, so its state is looked up again in the page's edit layer before acting.
 */
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceVertexService.h"

#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"

namespace app {

ReferenceVertexService::ReferenceVertexService(ReferencePageNotifier& page, std::shared_ptr<ReferenceVertexModel> model)
    : ReferenceMarkerService(page, std::move(model)) {}

// The layer is fetched anew on each call because an undo or a removal can change the step after
// the marker was made. The range check must come before the index.
bool ReferenceVertexService::isVertexEdit() const {
    if (!_model) return false;
    const auto layer = _page.layer(EditableObjectType::edit, _page.currentLayerId());
    return _model->step >= 0 && _model->step < layer.length() &&
           layer[_model->step].state == qor::ReferenceVertexState::edit;
}

canvas::AbstViewItemService::Ptr ReferenceVertexService::findHover(canvas::CanvasContext, QPointF canvasPosition) {
    if (!_model || !_model->hits(canvasPosition) || !isVertexEdit()) return nullptr;
    return shared_from_this();
}

void ReferenceVertexService::tapDown(canvas::CanvasContext context, canvas::ButtonKind button) {
    const bool removes = isRemoveEnable(button);
    // A right press that does not remove is dropped here, before interaction is switched off or
    // the current vertex changes.
    if (button == canvas::ButtonKind::right && !removes) return;
    if (!isVertexEdit()) return;
    setInteractionEnabled(context, false);
    if (removes) {
        // Removal repaints and records its own undo step, and leaves the layer as it is when
        // nothing can be derived.
        ReferenceVertexDrag::removeVertex(_page, _model->step);
        return;
    }
    _page.setCurrentVertex(_model->step);
    _page._repaint(true);
    _page.environment().repaintAllPreviews();
}

void ReferenceVertexService::tapUp(canvas::CanvasContext context, canvas::ButtonKind) {
    if (_page.isVertexMoving()) _page.setIsVertexMoving(false);
    setInteractionEnabled(context, true);
}

// A left drag is also refused when left is a removing button: the press has then already removed
// the vertex.
bool ReferenceVertexService::isInvalid(canvas::ButtonKind button) const {
    return button != canvas::ButtonKind::left || !_page.currentVertex() || isRemoveEnable(canvas::ButtonKind::left);
}

void ReferenceVertexService::dragStart(canvas::CanvasContext, QPointF, QPointF, canvas::ButtonKind button) {
    // The decision is taken once and kept for the whole drag, so dragging() and dragEnd() follow
    // it even if the layer changes meanwhile.
    _dragAccepted = !isInvalid(button) && isVertexEdit();
    if (_dragAccepted) startDrag();
}

void ReferenceVertexService::dragging(canvas::CanvasContext, QPointF local, QPointF, canvas::ButtonKind) {
    if (_dragAccepted) continueDrag(local);
}

void ReferenceVertexService::dragEnd(canvas::CanvasContext, QPointF local, QPointF, canvas::ButtonKind) {
    if (!_dragAccepted) return;
    _dragAccepted = false;
    endDrag(local);
}

}  // namespace app
