#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/CanvasZoom.h"
#include "Page/Main/ContentView/MeasurementCanvas/PainterUtility.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstUniqueRegionService.h"

namespace app {

// A read-only region of the monitor: takes no pointer input; its edge follows the zoom.
class MonitorRegionService : public AbstUniqueRegionService {
public:
    MonitorRegionService(std::shared_ptr<RegionModel> model, int regionIndex)
        : AbstUniqueRegionService(std::move(model), regionIndex, false) {}

    void updateScale(canvas::CanvasContext context) override {
        _model->edgePaint.width = PainterUtility::edgeWidth(CanvasZoom::of(context));
        setShouldScale(false);
    }
};

}  // namespace app
