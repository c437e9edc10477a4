/*
 * Routes pointer input to view items, keeping the pressed, dragged and hovered items in the shared
 * canvas state. A press sets the tapped item and perhaps the drag target, the drag phases read
 * that target, and each way of ending a press clears both and sets interaction enabled again.
 * Hovering runs apart from this and looks at the area layer alone.
 */
#include "Painter/Compound/ViewItemHandler.h"

namespace canvas {

ViewItemHandler::ViewItemHandler(CanvasStateNotifier& state, Drawable2DObjectNotifier& areaLayer,
                                 Drawable2DObjectNotifier& measurementLayer, Hooks hooks)
    : _state(state), _areaLayer(areaLayer), _measurementLayer(measurementLayer), _hooks(std::move(hooks)) {}

QPointF ViewItemHandler::toCanvas(QPointF scenePosition) const {
    return _state.inverseSceneTransMat().map(scenePosition);
}

AbstViewItemService::Ptr ViewItemHandler::search(Drawable2DObjectNotifier& layer, QPointF canvasPosition,
                                                 ButtonKind button) const {
    const auto candidates = layer.filterObjects([](const AbstViewItemService& s) { return s.isTappable(); });
    // Walks from the back of the list, so that items later in the layer are offered the press
    // first.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const auto& candidate = *it;
        if (!candidate->isTappable() || !candidate->isTapEnabled()) continue;
        // The item that answers need not be the candidate itself; whatever findTap returns
        // receives the press.
        if (auto found = candidate->findTap(canvasPosition, button)) return found;
    }
    return nullptr;
}

void ViewItemHandler::down(QPointF scenePosition, ButtonKind button) {
    const QPointF p = toCanvas(scenePosition);
    auto winner = search(_areaLayer, p, button);
    if (!winner) winner = search(_measurementLayer, p, button);
    // A press on nothing leaves the state as it is; the drag phases then do nothing unless a
    // target is already set.
    if (!winner) return;
    winner->tapDown(context(), button);
    // Asked after tapDown, so an item's answer can depend on what the press did to it.
    if (winner->isDraggable()) _state.dragTarget = winner;
    _state.tappedService = winner;
}

void ViewItemHandler::tapUp(ButtonKind button) {
    _state.interactionEnabled().set(true);
    // Taken out of the state first: while the item's tapUp runs, the press is already over and a
    // new state it sets is not wiped afterwards.
    auto tapped = std::move(_state.tappedService);
    _state.tappedService.reset();
    _state.dragTarget.reset();
    if (tapped) tapped->tapUp(context(), button);
}

void ViewItemHandler::dispatchDrag(AbstViewItemService::DragPhase (AbstViewItemService::*phase)(),
                                   QPointF scenePosition, ButtonKind button) {
    // A copy, so the item stays at hand even if the operation clears the drag target in the state.
    auto target = _state.dragTarget;
    if (!target) return;
    const auto operation = ((*target).*phase)();
    // The operation gets the position twice: in local coordinates, where canvas (3, 4) becomes (3,
    // -4), and in unchanged scene pixels.
    operation(context(), toLocal(toCanvas(scenePosition)), scenePosition, button);
}

void ViewItemHandler::dragStart(QPointF scenePosition, ButtonKind button) {
    dispatchDrag(&AbstViewItemService::dragStartPhase, scenePosition, button);
}

void ViewItemHandler::dragging(QPointF scenePosition, ButtonKind button) {
    dispatchDrag(&AbstViewItemService::draggingPhase, scenePosition, button);
}

void ViewItemHandler::dragEnd(QPointF scenePosition, ButtonKind button) {
    // Has to come before the resets, since the dispatch reads the drag target from the state.
    dispatchDrag(&AbstViewItemService::dragEndPhase, scenePosition, button);
    _state.tappedService.reset();
    _state.dragTarget.reset();
    _state.interactionEnabled().set(true);
}

void ViewItemHandler::pressEndWithoutTap() {
    _state.tappedService.reset();
    _state.dragTarget.reset();
    _state.interactionEnabled().set(true);
}

void ViewItemHandler::hover(QPointF scenePosition) {
    const CanvasContext ctx = context();
    if (!ctx) return;
    const QPointF p = toCanvas(scenePosition);
    const auto candidates = _areaLayer.filterObjects([](const AbstViewItemService& s) { return s.isHoverable(); });
    bool found = false;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const auto& candidate = *it;
        if (!candidate->isHoverable()) continue;
        auto answer = candidate->findHover(ctx, p);
        if (!answer || !answer->isHoverTarget()) continue;
        auto previous = _state.hoveredService;
        // The item hovered before is told to exit only if it no longer answers at this position;
        // one that still lies under the pointer gets no exit when another takes over.
        if (previous && previous != answer && !previous->findHover(ctx, p)) previous->exit(ctx);
        answer->hover(ctx, p);
        _state.hoveredService = answer;
        if (_hooks.requestAreaRepaint) _hooks.requestAreaRepaint();
        found = true;
        break;
    }
    // Reached with the pointer over no hoverable item: the last one is let go and told to exit.
    if (!found && _state.hoveredService) {
        auto previous = std::move(_state.hoveredService);
        _state.hoveredService.reset();
        previous->exit(ctx);
    }
    if (_hooks.setCursor) {
        // With nothing hovered the hook receives an empty value instead of a shape.
        _hooks.setCursor(_state.hoveredService ? _state.hoveredService->cursor(ctx) : std::nullopt);
    }
}

}  // namespace canvas
