#pragma once

#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/CanvasZoom.h"
#include "Page/Main/ContentView/MeasurementCanvas/PainterUtility.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstRegionService.h"

namespace app {

// A band of the reference area: takes no pointer input; its edge is the reference edge paint.
class ReferenceRegionService : public AbstRegionService {
public:
    ReferenceRegionService(std::shared_ptr<RegionModel> model, std::shared_ptr<const MeasurementCanvasProvider> provider)
        : AbstRegionService(std::move(model), false), _provider(std::move(provider)) {}

    void updateScale(canvas::CanvasContext context) override {
        if (_provider) _model->edgePaint = PainterUtility::referenceEdgePaint(*_provider, CanvasZoom::of(context));
        setShouldScale(false);
    }

private:
    std::shared_ptr<const MeasurementCanvasProvider> _provider;
};

}  // namespace app
