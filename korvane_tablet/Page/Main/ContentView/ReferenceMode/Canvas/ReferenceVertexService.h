#pragma once

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceMarkerService.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceRemoveButtons.h"

namespace app {

// A reference vertex on the canvas. A tap selects the vertex, or removes it with a button that
// removes in the current edit mode (its neighbours are then joined by a straight line); a left
// drag moves it over the scan steps. A marker whose step is no longer a vertex does nothing.
class ReferenceVertexService : public ReferenceMarkerService {
public:
    ReferenceVertexService(ReferencePageNotifier& page, std::shared_ptr<ReferenceVertexModel> model);

    ReferenceRemoveButtons removeButtons;
    bool isRemoveEnable(canvas::ButtonKind button) const { return removeButtons.isSet(button); }
    // Whether the marker's step is a vertex of the edited layer.
    bool isVertexEdit() const;

    Ptr findHover(canvas::CanvasContext context, QPointF canvasPosition) override;
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void tapUp(canvas::CanvasContext context, canvas::ButtonKind button) override;
    // True when a drag with this button must not move the vertex.
    bool isInvalid(canvas::ButtonKind button) const;
    void dragStart(canvas::CanvasContext context, QPointF local, QPointF scene, canvas::ButtonKind button) override;
    void dragging(canvas::CanvasContext context, QPointF local, QPointF scene, canvas::ButtonKind button) override;
    void dragEnd(canvas::CanvasContext context, QPointF local, QPointF scene, canvas::ButtonKind button) override;

private:
    bool _dragAccepted = false;
};

}  // namespace app
