#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstUniqueRegionService.h"

namespace app {

// A region drawn for show only (the current region's outline in the editor, a preview region,
// the teaching area): no pointer input, paints that do not follow the zoom.
class PassiveRegionService : public AbstUniqueRegionService {
public:
    enum class Role { editorSelectRegionEdge, preview, teaching };

    PassiveRegionService(std::shared_ptr<RegionModel> model, Role role, int regionIndex = 0)
        : AbstUniqueRegionService(std::move(model), regionIndex, false), _role(role) {}

    Role role() const { return _role; }
    void updateScale(canvas::CanvasContext) override { setShouldScale(false); }

private:
    Role _role;
};

}  // namespace app
