#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstAreaEditVertexGroupService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SupportRemoveButtonMixin.h"

namespace app {

// The markers of every point of the current region. The member a press hits takes the group's
// remove buttons first, so it removes or selects by the buttons the group holds at that moment.
class RegionVertexGroupService : public AbstAreaEditVertexGroupService, public SupportRemoveButtonMixin {
public:
    explicit RegionVertexGroupService(Members services) : AbstAreaEditVertexGroupService(std::move(services)) {}

    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override {
        auto hit = AbstAreaEditVertexGroupService::findTap(canvasPosition, button);
        if (auto* removable = dynamic_cast<SupportRemoveButtonMixin*>(hit.get())) removable->copyFrom(*this);
        return hit;
    }
};

}  // namespace app
