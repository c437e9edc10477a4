/*
 * Manages the outline's edges as one canvas item: it passes shared settings to its member edges
 * and finds the one under the pointer. Settings are stored here as well as pushed to the members,
 * so edges that arrive later through updateServices get them too. Hover comes before press,
 * because findTap accepts only an edge whose hoverMark is already set.
 */
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceLineGroupService.h"

#include "Page/Main/ContentView/MeasurementCanvas/CanvasZoom.h"

namespace app {

void ReferenceLineGroupService::updateScale(canvas::CanvasContext context) {
    // A zoom of 0 counts as 1 to avoid the division. At zoom 2 with maxRange 30000 the half-width
    // is 5000 / 2 * 0.5 / 4 = 312.5.
    const double zoom = CanvasZoom::of(context);
    const double z = zoom == 0 ? 1.0 : zoom;
    setHitHalfWidth(5000 / z * (maxRange / 60000.0) / 4);
}

// Copies the settings as they are now, including the enabled state. The remove buttons are not
// among them; findTap hands those over at the press.
void ReferenceLineGroupService::bind(ReferenceLineService& member) const {
    member.hoverAction = _hoverAction;
    member.cursorAction = _cursorAction;
    member.hitHalfWidth = _hitHalfWidth;
    member.setIsEnable(isEnable());
}

void ReferenceLineGroupService::updateServices(Members members) {
    _members = std::move(members);
    for (const auto& m : _members) bind(*m);
}

void ReferenceLineGroupService::setHoverAction(ReferenceLineService::HoverAction action) {
    _hoverAction = std::move(action);
    for (const auto& m : _members) m->hoverAction = _hoverAction;
}

void ReferenceLineGroupService::setCursorAction(ReferenceLineService::CursorAction action) {
    _cursorAction = std::move(action);
    for (const auto& m : _members) m->cursorAction = _cursorAction;
}

void ReferenceLineGroupService::setHitHalfWidth(double value) {
    _hitHalfWidth = value;
    for (const auto& m : _members) m->hitHalfWidth = value;
}

canvas::AbstViewItemService::Ptr ReferenceLineGroupService::findTap(QPointF canvasPosition, canvas::ButtonKind button) {
    if (!lineTaps || !removeButtons.isSet(button)) return nullptr;
    for (const auto& member : _members) {
        if (!member->hoverMark || !member->hits(canvasPosition)) continue;
        // The edge checks its own buttons in tapDown and would ignore the press without this copy.
        member->removeButtons = removeButtons;
        return member;
    }
    return nullptr;
}

canvas::AbstViewItemService::Ptr ReferenceLineGroupService::findHover(canvas::CanvasContext context,
                                                                      QPointF canvasPosition) {
    if (!isEnable()) return nullptr;
    // Where edges overlap, the first in member order wins.
    for (const auto& member : _members) {
        if (auto found = member->findHover(context, canvasPosition)) return found;
    }
    return nullptr;
}

}  // namespace app
