#pragma once

#include <memory>
#include <vector>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstRegionService.h"

namespace app {

// An ordered group of region services drawn by one view.
class RegionGroupService : public canvas::AbstViewItemService {
public:
    using Members = std::vector<std::shared_ptr<AbstRegionService>>;

    RegionGroupService(Members members, bool tappable)
        : AbstViewItemService(tappable, false, false, false), _members(std::move(members)) {}

    const Members& members() const { return _members; }
    bool isTapEnabled() const override { return true; }
    void updateScale(canvas::CanvasContext context) override {
        for (const auto& m : _members) m->updateScale(context);
    }
    // Every member rescales at the next paint, whatever the value.
    void setMembersShouldScale() {
        for (const auto& m : _members) m->setShouldScale(true);
    }
    void onChangedRotate() override {
        for (const auto& m : _members) m->onChangedRotate();
    }

protected:
    Members _members;
};

}  // namespace app
