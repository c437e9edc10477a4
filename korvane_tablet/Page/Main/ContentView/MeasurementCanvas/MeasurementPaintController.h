#pragma once

#include <memory>
#include <vector>

#include "Page/Main/ContentView/MeasurementCanvas/MeasurementViewItemGenerator.h"
#include "Painter/Compound/AbstMeasurementPaintController.h"

namespace app {

// The measurement layer of one canvas: the scan traces of its generator.
class MeasurementPaintController : public canvas::AbstMeasurementPaintController {
public:
    explicit MeasurementPaintController(std::shared_ptr<MeasurementViewItemGenerator> generator)
        : _generator(std::move(generator)) {}

    // Lets the generator make its objects once and keeps the context.
    void setContext(canvas::CanvasContext context);
    void setDataSource(const std::vector<int>& ranges, const std::vector<int>& intensities) {
        _generator->setDataSource(ranges, intensities);
    }
    // False while the canvas has no usable context (tried again at the next tick).
    bool repaint(bool force) override;
    void onChangedRotate() override { _generator->onChangedRotate(); }

    const std::shared_ptr<MeasurementViewItemGenerator>& generator() const { return _generator; }

private:
    std::shared_ptr<MeasurementViewItemGenerator> _generator;
};

}  // namespace app
