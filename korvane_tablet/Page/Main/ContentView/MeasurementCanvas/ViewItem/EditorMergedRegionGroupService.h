#pragma once

#include <optional>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstUniqueRegionService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MergedRegionGroupService.h"

namespace app {

// The non-current regions of the area editor; also answers which region a tap would select.
class EditorMergedRegionGroupService : public MergedRegionGroupService {
public:
    explicit EditorMergedRegionGroupService(Members members) : MergedRegionGroupService(std::move(members), true) {}

    std::optional<int> tappedRegionId(QPointF canvasPosition, canvas::ButtonKind button) {
        const auto hit = findTap(canvasPosition, button);
        if (const auto* unique = dynamic_cast<const AbstUniqueRegionService*>(hit.get())) return unique->regionIndex();
        return std::nullopt;
    }
};

}  // namespace app
