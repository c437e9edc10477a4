#pragma once

#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/CanvasEditEnvironment.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DirectionGuideModel.h"
#include "Painter/Interfaces/AbstViewItemService.h"

namespace app {

// The crosshair's service: takes no pointer input, keeps its stroke 2 screen pixels wide and
// follows the current region's origin between the generator's rebuilds.
class DirectionGuideService : public canvas::AbstViewItemService {
public:
    DirectionGuideService(std::shared_ptr<DirectionGuideModel> model, CanvasEditEnvironment environment);

    const std::shared_ptr<DirectionGuideModel>& model() const { return _model; }
    bool isTapEnabled() const override { return false; }
    void updateScale(canvas::CanvasContext context) override;
    void updateIfNecessary(canvas::CanvasContext) override { follow(); }
    // Moves the crosshair to the current region's origin; answers whether it moved.
    bool follow();
    void onChangedRotate() override { _model->dirty = true; }

private:
    std::shared_ptr<DirectionGuideModel> _model;
    CanvasEditEnvironment _environment;
};

}  // namespace app
