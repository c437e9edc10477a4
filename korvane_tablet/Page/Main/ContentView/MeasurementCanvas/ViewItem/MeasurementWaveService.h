#pragma once

#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MeasurementWaveModel.h"
#include "Painter/Interfaces/AbstViewItemService.h"

namespace app {

// Feeds one scan trace: the same point list goes to all three drawings.
class MeasurementWaveService : public canvas::AbstViewItemService {
public:
    explicit MeasurementWaveService(std::shared_ptr<MeasurementWaveModel> model)
        : AbstViewItemService(false, false, false, false), _model(std::move(model)) {}

    bool isTapEnabled() const override { return true; }
    const std::shared_ptr<MeasurementWaveModel>& model() const { return _model; }

    void updatePoints(const AbstPolygonModel::Points& points);
    void updateDotSize(double size) { _model->pointCloudModel->dotSize = size; }
    // Whatever the value, the next updateScale rescales the stroke widths.
    void requestRescale() { _model->shouldScale = true; }

    // Stroke widths 1 / zoom, so outlines stay one pixel wide on the screen.
    void updateScale(canvas::CanvasContext context) override;
    void onChangedRotate() override;

private:
    std::shared_ptr<MeasurementWaveModel> _model;
};

}  // namespace app
