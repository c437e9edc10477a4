/*
 * Supplies the default behaviour of a drawn object's service: no hit on tap or hover, and no
 * reaction to events, so a subclass overrides just what it needs. The phase functions wrap the
 * virtual drag calls in function objects of one type for a common dispatcher.
 */
#include "Painter/Interfaces/AbstViewItemService.h"

namespace canvas {

AbstViewItemService::Ptr AbstViewItemService::findTap(QPointF, ButtonKind) { return nullptr; }
AbstViewItemService::Ptr AbstViewItemService::findHover(CanvasContext, QPointF) { return nullptr; }
void AbstViewItemService::hover(CanvasContext, QPointF) {}
void AbstViewItemService::exit(CanvasContext) {}
std::optional<Qt::CursorShape> AbstViewItemService::cursor(CanvasContext) { return std::nullopt; }
void AbstViewItemService::tapDown(CanvasContext, ButtonKind) {}
void AbstViewItemService::tapUp(CanvasContext, ButtonKind) {}
void AbstViewItemService::dragStart(CanvasContext, QPointF, QPointF, ButtonKind) {}
void AbstViewItemService::dragging(CanvasContext, QPointF, QPointF, ButtonKind) {}
void AbstViewItemService::dragEnd(CanvasContext, QPointF, QPointF, ButtonKind) {}
void AbstViewItemService::updateScale(CanvasContext) {}
void AbstViewItemService::updateIfNecessary(CanvasContext) {}
void AbstViewItemService::onChangedRotate() {}

AbstViewItemService::DragPhase AbstViewItemService::dragStartPhase() {
    // The service must already be owned by a shared_ptr, or shared_from_this throws; a constructor
    // cannot call this. The captured pointer keeps the service alive as long as the phase is held.
    auto self = shared_from_this();
    return [self](CanvasContext c, QPointF l, QPointF s, ButtonKind b) { self->dragStart(c, l, s, b); };
}

AbstViewItemService::DragPhase AbstViewItemService::draggingPhase() {
    auto self = shared_from_this();
    // The virtual call is made when the phase runs, so a subclass's override is reached.
    return [self](CanvasContext c, QPointF l, QPointF s, ButtonKind b) { self->dragging(c, l, s, b); };
}

AbstViewItemService::DragPhase AbstViewItemService::dragEndPhase() {
    auto self = shared_from_this();
    return [self](CanvasContext c, QPointF l, QPointF s, ButtonKind b) { self->dragEnd(c, l, s, b); };
}

}  // namespace canvas
