/*
 * Answers a repaint by notifying the layer's listeners and reports success at once, so the
 * scheduler need not ask again; a rotation change does nothing unless a subclass overrides it.
 */
#pragma once

#include "Model/Drawable2DObjectNotifier.h"
#include "Model/RepaintDelegateMixin.h"
#include "Painter/Interfaces/ICanvasRotateService.h"

namespace canvas {

// Base of the measurement layer of a canvas.
class AbstMeasurementPaintController : public Drawable2DObjectNotifier,
                                       public RepaintDelegateMixin,
                                       public ICanvasRotateService {
public:
    bool repaint(bool) override {
        notifyListeners();
        return true;
    }
    void onChangedRotate() override {}
};

}  // namespace canvas
