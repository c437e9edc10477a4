#pragma once

#include <functional>
#include <optional>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstUniqueRegionService.h"

namespace app {

// The current region of the area editor: takes a tap inside its outline unless a region with a
// higher index is hit there (that region is drawn above it). The tap itself changes nothing.
class EditorSelectRegionService : public AbstUniqueRegionService {
public:
    using TappedRegion = std::function<std::optional<int>(QPointF, canvas::ButtonKind)>;

    EditorSelectRegionService(std::shared_ptr<RegionModel> model, TappedRegion tappedRegion, int regionIndex = 0)
        : AbstUniqueRegionService(std::move(model), regionIndex, true), _tappedRegion(std::move(tappedRegion)) {}

    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override {
        if (_tappedRegion) {
            const auto hit = _tappedRegion(canvasPosition, button);
            if (hit && *hit > _regionIndex) return nullptr;
        }
        return _model->rawPath().contains(canvasPosition) ? shared_from_this() : nullptr;
    }

private:
    TappedRegion _tappedRegion;
};

}  // namespace app
