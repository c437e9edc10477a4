#pragma once

#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionModel.h"
#include "Painter/Interfaces/AbstViewItemService.h"

namespace app {

// Base of every region service: holds the region's model.
class AbstRegionService : public canvas::AbstViewItemService {
public:
    const std::shared_ptr<RegionModel>& model() const { return _model; }
    bool isTapEnabled() const override { return true; }
    // The outline is transformed again.
    void onChangedRotate() override { _model->dirty = true; }

protected:
    AbstRegionService(std::shared_ptr<RegionModel> model, bool tappable)
        : AbstViewItemService(tappable, false, false, false), _model(std::move(model)) {}

    std::shared_ptr<RegionModel> _model;
};

}  // namespace app
