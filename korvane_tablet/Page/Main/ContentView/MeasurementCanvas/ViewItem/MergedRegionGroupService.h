#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionGroupService.h"

namespace app {

// The regions of a layer drawn as one merged drawing; a tap goes to the highest-indexed member
// whose outline contains it (right-button taps are ignored).
class MergedRegionGroupService : public RegionGroupService {
public:
    MergedRegionGroupService(Members members, bool tappable) : RegionGroupService(std::move(members), tappable) {}

    bool tapEnabled = true;
    bool isTapEnabled() const override { return tapEnabled; }

    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override {
        if (button == canvas::ButtonKind::right) return nullptr;
        for (auto it = _members.rbegin(); it != _members.rend(); ++it) {
            if (!(*it)->isTappable()) continue;
            if (auto hit = (*it)->findTap(canvasPosition, button)) return hit;
        }
        return nullptr;
    }
    void updateServices(Members members) { _members = std::move(members); }
};

}  // namespace app
