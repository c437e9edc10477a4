#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "Model/CanvasStateNotifier.h"

namespace app {

class LayerDrawRecordNotifier;
class MeasurementCanvasProvider;

// What the area editor's drawn objects on one canvas reach: the area edit model (its services
// give the page state, the sensor information and the repaints of canvases and previews), the
// canvas's own state, the program's paints and the two drawing scales. The editor's object
// generator fills one in per canvas and hands it to every object it makes. The functions must
// not own the generator (its objects hold the environment): capture it weakly.
struct CanvasEditEnvironment {
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    LayerDrawRecordNotifier* model = nullptr;
    std::shared_ptr<canvas::CanvasStateNotifier> canvasState;
    std::shared_ptr<const MeasurementCanvasProvider> provider;
    // The sensor's maximum range / 60000; RootPageLogic::maxRangeScale when unset.
    std::function<double()> maxRangeScale;
    // Scene pixels per millimetre of the area layer's generator; 1 when unset.
    std::function<double()> pixelsPerMm;
    // The time source of throttled drags; the steady clock when unset.
    Clock clock;

    double rangeScale() const;
    double pixelsPerMillimetre() const;
    std::chrono::steady_clock::time_point now() const { return clock ? clock() : std::chrono::steady_clock::now(); }
    // The canvas zoom factor (1 without a canvas state).
    double zoom() const { return canvasState ? canvasState->scale() : 1.0; }
};

}  // namespace app
