/*
 * Finds the segment that a pointer position or a press belongs to, the first match in member order
 * winning. The hover search equips its match with the group's actions. The tap search accepts only
 * a segment whose hoverMark is already set, so hover() has to have run on it before a press can
 * hit.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ReferenceLineGroupService.h"

namespace app {

canvas::AbstViewItemService::Ptr ReferenceLineGroupService::findHover(canvas::CanvasContext context,
                                                                      QPointF canvasPosition) {
    if (!isEnable()) {
        if (_hovered) _hovered->exit(context);
        _hovered.reset();
        return nullptr;
    }
    const QPointF local(canvasPosition.x(), -canvasPosition.y());
    for (const auto& member : _lines) {
        auto line = std::dynamic_pointer_cast<ReferenceLineService>(member);
        if (!line) continue;
        if (line->findHover(context, local)) {
            _hovered = line;
            // An empty group action leaves the line's own in place, whereas cursorAction is copied
            // even when empty.
            if (hoverAction) line->hoverAction = hoverAction;
            line->cursorAction = cursorAction;
            line->removeHighlight = removeHighlight;
            return line;
        }
        // Segments tested before a match lose their highlight, hover action and hoverMark here.
        line->exit(context);
    }
    _hovered.reset();
    return nullptr;
}

canvas::AbstViewItemService::Ptr ReferenceLineGroupService::findTap(QPointF canvasPosition, canvas::ButtonKind button) {
    if (!lineTaps || !isRemoveEnable(button)) return nullptr;
    const QPointF local(canvasPosition.x(), -canvasPosition.y());
    for (const auto& member : _lines) {
        auto line = std::dynamic_pointer_cast<ReferenceLineService>(member);
        if (!line || !line->hoverMark || !line->isPointOnLine(local)) continue;
        line->copyFrom(*this);
        return line;
    }
    return nullptr;
}

}  // namespace app
