#pragma once

#include <functional>

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceMarkerService.h"

namespace app {

// The vertex offered on an edge under the pointer: a left tap turns its step into a vertex (one
// undo step) and a drag that follows moves the new vertex. The generator switches its hit test
// off while nothing is offered.
class SuggestReferenceVertexService : public ReferenceMarkerService {
public:
    SuggestReferenceVertexService(ReferencePageNotifier& page, std::shared_ptr<ReferenceVertexModel> model,
                                  std::function<void()> onAdded);

    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    std::optional<Qt::CursorShape> cursor(canvas::CanvasContext context) override;
    void dragStart(canvas::CanvasContext context, QPointF local, QPointF scene, canvas::ButtonKind button) override;
    void dragging(canvas::CanvasContext context, QPointF local, QPointF scene, canvas::ButtonKind button) override;
    void dragEnd(canvas::CanvasContext context, QPointF local, QPointF scene, canvas::ButtonKind button) override;

private:
    std::function<void()> _onAdded;
    bool _dragAccepted = false;
};

}  // namespace app
