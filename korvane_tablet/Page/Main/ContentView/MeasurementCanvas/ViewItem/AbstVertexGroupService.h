/*
 * Passes canvas calls on to an ordered list of markers, where the order decides which of several
 * overlapping ones takes a press. Derived groups fill or replace the list.
 */
#pragma once

#include <memory>
#include <vector>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstVertexService.h"

namespace app {

// An ordered group of vertex markers drawn by one view; a press goes to the first member hit.
class AbstVertexGroupService : public canvas::AbstViewItemService {
public:
    using Members = std::vector<std::shared_ptr<AbstVertexService>>;

    // The index is not checked; i must be below services().size().
    const std::shared_ptr<AbstVertexService>& operator[](std::size_t i) const { return _services[i]; }
    const Members& services() const { return _services; }
    bool isTapEnabled() const override { return tapEnabled; }

    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override {
        for (const auto& member : _services) {
            if (auto hit = member->findTap(canvasPosition, button)) return hit;
        }
        return nullptr;
    }
    void updateScale(canvas::CanvasContext context) override {
        for (const auto& member : _services) member->updateScale(context);
    }
    // Only sets the flags, so the marker paths are left for a later step to renew.
    void onChangedRotate() override {
        for (const auto& member : _services) member->model()->isDirty = true;
    }

    // Reported through isTapEnabled only; findTap does not test it.
    bool tapEnabled = true;

protected:
    AbstVertexGroupService(Members services, bool tappable, bool hoverable, bool hoverTarget, bool draggable)
        : AbstViewItemService(tappable, hoverable, hoverTarget, draggable), _services(std::move(services)) {}

    Members _services;
};

}  // namespace app
