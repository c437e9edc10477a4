/*
 * Lets the markers of a group react to each other: a left-button hit on one deselects the members
 * elsewhere. Each member's hitAction goes through a weak handle to the group and ends in
 * handleHitAction. Replacing the members binds the new ones the same way.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstAreaEditVertexGroupService.h"

namespace app {

// The base starts with an empty list because the members must be bound before they are moved into
// _services.
AbstAreaEditVertexGroupService::AbstAreaEditVertexGroupService(Members services)
    : AbstVertexGroupService({}, true, true, false, false),
      _handle(std::make_shared<AbstAreaEditVertexGroupService*>(this)) {
    for (const auto& member : services) bind(*member);
    _services = std::move(services);
}

// A hit action that still gets hold of the handle then finds null and does nothing.
AbstAreaEditVertexGroupService::~AbstAreaEditVertexGroupService() { *_handle = nullptr; }

void AbstAreaEditVertexGroupService::bind(AbstVertexService& member) {
    std::weak_ptr<AbstAreaEditVertexGroupService*> weak = _handle;
    member.hitAction = [weak](canvas::CanvasContext context, canvas::ButtonKind button, const VertexModel& model) {
        const auto handle = weak.lock();
        if (handle && *handle) (*handle)->handleHitAction(context, button, model);
    };
}

void AbstAreaEditVertexGroupService::updateServices(Members services) {
    for (const auto& member : services) {
        bind(*member);
        // Marks the model for a rebuild of its drawn state under the new group.
        member->model()->isDirty = true;
    }
    _services.clear();
    _services.insert(_services.end(), services.begin(), services.end());
}

void AbstAreaEditVertexGroupService::handleHitAction(canvas::CanvasContext context, canvas::ButtonKind button,
                                                     const VertexModel& model) {
    if (button != canvas::ButtonKind::left) return;
    for (const auto& member : _services) {
        const auto& p = member->model()->position();
        // The comparison is by position, not identity, so markers lying on exactly the same point
        // stay selected together.
        if (p.dx != model.position().dx || p.dy != model.position().dy) member->deselect(context);
    }
}

canvas::AbstViewItemService::Ptr AbstAreaEditVertexGroupService::findHover(canvas::CanvasContext context,
                                                                           QPointF canvasPosition) {
    if (!isEnable()) return nullptr;
    for (const auto& member : _services) {
        if (auto hit = member->findHover(context, canvasPosition)) return hit;
    }
    return nullptr;
}

}  // namespace app
