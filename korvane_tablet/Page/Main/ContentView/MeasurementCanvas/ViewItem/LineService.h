/*
 * Ties one line's model to the canvas events that affect it: a scale change rewrites the stroke
 * width and a rotation marks the path for mapping again.
 */
#pragma once

#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/AreaEditCanvasLinks.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/LineModel.h"
#include "Painter/Interfaces/AbstViewItemService.h"

namespace app {

// Base of the service of one line: its model; the stroke stays 2 pixels wide on the screen.
class LineService : public canvas::AbstViewItemService {
public:
    const std::shared_ptr<LineModel>& model() const { return _model; }
    bool isTapEnabled() const override { return true; }

    void updateScale(canvas::CanvasContext context) override {
        const auto* state = AreaEditCanvasLinks::canvasStateOf(context);
        // Without a canvas state the zoom counts as 1, giving a width of 2.
        const double zoom = state ? state->scale() : 1;
        // The width shrinks as the zoom grows: zoom 4 gives 0.5, which spans 2 pixels once scaled.
        // A zoom of zero or less keeps the former width.
        if (zoom > 0) _model->paint.width = 2 / zoom;
        setShouldScale(false);
    }
    void onChangedRotate() override { _model->dirty = true; }

protected:
    LineService(std::shared_ptr<LineModel> model, bool tappable, bool hoverable, bool hoverTarget, bool draggable)
        : AbstViewItemService(tappable, hoverable, hoverTarget, draggable), _model(std::move(model)) {}

    std::shared_ptr<LineModel> _model;
};

}  // namespace app
