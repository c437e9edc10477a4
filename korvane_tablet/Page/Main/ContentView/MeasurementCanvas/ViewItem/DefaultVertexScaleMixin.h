#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DefaultVertexFindTap.h"

namespace app {

// A marker that keeps its size on the screen: before every paint its paths are rebuilt at
// 2500 / zoom x maxRangeScale (drawn) and twice that (hit area). A zoom of 0 changes nothing.
class DefaultVertexScaleMixin : public DefaultVertexFindTap {
public:
    void updateScale(canvas::CanvasContext context) override {
        const auto* state = AreaEditCanvasLinks::canvasStateOf(context);
        const double zoom = state ? state->scale() : 1;
        if (zoom == 0) return;
        const double scale = _links ? _links->maxRangeScale() : 1;
        _model->updatePath(AreaEditCanvasLinks::kVertexDrawSize / zoom * scale,
                           AreaEditCanvasLinks::kVertexTapSize / zoom * scale);
    }

protected:
    using DefaultVertexFindTap::DefaultVertexFindTap;
};

}  // namespace app
