/*
 * Repaints the measurement layers after a pan or zoom, but only when the environment reports a
 * ready log player or a paused measurement; without a controller it does nothing.
 */
#include "Page/Main/ContentView/MeasurementCanvas/InteractiveViewerEvent.h"

#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"

namespace app {

const std::shared_ptr<InteractiveViewerEvent>& InteractiveViewerEvent::instance() {
    static const auto event = std::make_shared<InteractiveViewerEvent>();
    return event;
}

void InteractiveViewerEvent::onInteractionUpdate(canvas::CanvasContext) {
    if (!_controller) return;
    const auto& env = _controller->environment();
    // Each callback is tested before it is called, so an unset one counts as false.
    const bool ready = env.isLogPlayerReady && env.isLogPlayerReady();
    const bool paused = env.isPausing && env.isPausing();
    if (ready || paused) _controller->repaintMeasurement(false);
}

}  // namespace app
