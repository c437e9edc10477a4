/*
 * Turns the vertex offered on a hovered edge into a real one. A left press marks the offered step
 * as edited in the current layer and makes it the current vertex, and a drag then runs through the
 * drag steps inherited from the marker service. The offer is withdrawn through the callback given
 * at construction, so this class needs no knowledge of the view.
 */
#include "Page/Main/ContentView/ReferenceMode/Canvas/SuggestReferenceVertexService.h"

#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"

namespace app {

SuggestReferenceVertexService::SuggestReferenceVertexService(ReferencePageNotifier& page,
                                                             std::shared_ptr<ReferenceVertexModel> model,
                                                             std::function<void()> onAdded)
    : ReferenceMarkerService(page, std::move(model)), _onAdded(std::move(onAdded)) {}

canvas::AbstViewItemService::Ptr SuggestReferenceVertexService::findTap(QPointF canvasPosition,
                                                                        canvas::ButtonKind button) {
    // Other buttons pass through, so the items below the offer can still take them.
    if (button != canvas::ButtonKind::left) return nullptr;
    return ReferenceMarkerService::findTap(canvasPosition, button);
}

void SuggestReferenceVertexService::tapDown(canvas::CanvasContext context, canvas::ButtonKind button) {
    if (button != canvas::ButtonKind::left || !_model) return;
    auto layer = _page.layer(EditableObjectType::edit, _page.currentLayerId());
    const int step = _model->step;
    // Withdraws the offer before the repaint at the end; the step was copied first, so the rest
    // does not depend on the offer.
    if (_onAdded) _onAdded();
    _page.setCurrentVertex(step);
    setInteractionEnabled(context, false);
    if (step >= 0 && step < layer.length()) {
        // The change is made on a local copy, and updateEditLayer() is what hands it back to the
        // page.
        layer.setRange(step, layer[step].asEdited());
        _page.updateEditLayer(_page.currentLayerId(), layer);
    }
    _page._repaint(true);
}

std::optional<Qt::CursorShape> SuggestReferenceVertexService::cursor(canvas::CanvasContext) {
    if (_page.editMode() == ReferenceEditMode::point) return Qt::SizeAllCursor;
    return std::nullopt;  // the canvas's own cursor
}

void SuggestReferenceVertexService::dragStart(canvas::CanvasContext, QPointF, QPointF, canvas::ButtonKind button) {
    // Decided once at the start; the later drag calls follow this flag and do not look at the
    // button again.
    _dragAccepted = button != canvas::ButtonKind::right;
    if (_dragAccepted) startDrag();
}

void SuggestReferenceVertexService::dragging(canvas::CanvasContext, QPointF local, QPointF, canvas::ButtonKind) {
    if (_dragAccepted) continueDrag(local);
}

void SuggestReferenceVertexService::dragEnd(canvas::CanvasContext, QPointF local, QPointF, canvas::ButtonKind) {
    if (!_dragAccepted) return;
    // Cleared before endDrag(), so a second end without a new start does nothing.
    _dragAccepted = false;
    endDrag(local);
}

}  // namespace app
