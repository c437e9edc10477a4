#pragma once

#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Interfaces/CanvasContext.h"

namespace app {

// The viewer zoom of the canvas a drawn object is painted on (1 without a canvas).
class CanvasZoom {
public:
    static double of(canvas::CanvasContext context) {
        auto* viewPort = qobject_cast<canvas::CanvasViewPort*>(context);
        if (!viewPort) return 1;
        return viewPort->controller().canvasState()->scale();
    }
};

}  // namespace app
