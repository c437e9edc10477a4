/*
 * Spreads canvas events over the vertex markers of a layer and returns the member that was hit, so
 * later tap and drag calls go to that marker and not to the group. The members are replaced as a
 * whole through updateServices(), so settings that must last are kept on the group.
 */
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceVertexGroupService.h"

namespace app {

ReferenceVertexGroupService::ReferenceVertexGroupService(Members members)
    : AbstViewItemService(true, true, false, false), _members(std::move(members)) {}

canvas::AbstViewItemService::Ptr ReferenceVertexGroupService::findTap(QPointF canvasPosition, canvas::ButtonKind button) {
    if (!tapEnabled) return nullptr;
    // The last member is drawn on top, so it takes the tap first.
    for (auto it = _members.rbegin(); it != _members.rend(); ++it) {
        const auto& member = *it;
        // Members are replaced on refresh and start with their own button set, so the group's set
        // is copied in before the hit test; tapDown() on the found member then reads it.
        member->removeButtons = removeButtons;
        if (auto found = member->findTap(canvasPosition, button)) return found;
    }
    return nullptr;
}

canvas::AbstViewItemService::Ptr ReferenceVertexGroupService::findHover(canvas::CanvasContext context,
                                                                        QPointF canvasPosition) {
    if (!isEnable()) return nullptr;
    for (const auto& member : _members) {
        if (auto found = member->findHover(context, canvasPosition)) return found;
    }
    return nullptr;
}

void ReferenceVertexGroupService::updateScale(canvas::CanvasContext context) {
    for (const auto& member : _members) member->updateScale(context);
}

}  // namespace app
