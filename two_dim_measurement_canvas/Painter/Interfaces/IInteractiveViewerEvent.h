#pragma once

#include "Painter/Interfaces/CanvasContext.h"

namespace canvas {

// Told of every step of a pan, zoom or rotation gesture of a canvas view.
class IInteractiveViewerEvent {
public:
    virtual ~IInteractiveViewerEvent() = default;
    virtual void onInteractionUpdate(CanvasContext context) = 0;
};

}  // namespace canvas
