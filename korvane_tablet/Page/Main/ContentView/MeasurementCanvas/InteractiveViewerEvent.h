#pragma once

#include <memory>

#include "Painter/Interfaces/IInteractiveViewerEvent.h"

namespace app {

class MultiMeasurementCanvasController;

// The pan-and-zoom handler of every canvas: while no scans arrive (log player ready, live
// measurement paused) a view change repaints the measurement layers, which nothing else would.
class InteractiveViewerEvent : public canvas::IInteractiveViewerEvent {
public:
    static const std::shared_ptr<InteractiveViewerEvent>& instance();

    void onInteractionUpdate(canvas::CanvasContext context) override;
    void setController(MultiMeasurementCanvasController* controller) { _controller = controller; }
    MultiMeasurementCanvasController* controller() const { return _controller; }

private:
    MultiMeasurementCanvasController* _controller = nullptr;
};

}  // namespace app
