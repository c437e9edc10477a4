#pragma once

#include <QSizeF>

#include "Model/CanvasStateNotifier.h"
#include "Model/MeasurementCanvasInternalProvider.h"

namespace canvas {

// Keeps the same scene point in the middle of the view when the canvas is resized:
// save() records it (relative to the centred square of the canvas) on every view
// change, apply() restores it on every layout pass.
class ViewPortCenterPositionObserver {
public:
    QSizeF lastSize{0, 0};
    double lastZoom = 1;
    double lastX = 0;
    double lastY = 0;

    void save(const CanvasStateNotifier& state, MeasurementCanvasInternalProvider& provider);
    // onScreen: the canvas area still exists. Changes the viewport matrix in place
    // without telling its listeners.
    void apply(bool onScreen, QSizeF size, CanvasStateNotifier& state, const MeasurementCanvasInternalProvider& provider);
};

}  // namespace canvas
