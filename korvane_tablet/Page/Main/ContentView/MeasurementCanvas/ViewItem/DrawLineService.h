#pragma once

#include <functional>
#include <optional>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/LineService.h"
#include "VntLib/Utility/IntPoint.h"

namespace app {

class ReferencePageNotifier;

// The rubber line of the reference editor's line mode: dragged with the left button, then, on
// release, clipped to the area circle, its ends snapped onto scan steps and turned into two
// reference vertices joined by straight ranges (one undo step).
class DrawLineService : public LineService {
public:
    DrawLineService(std::shared_ptr<LineModel> model, ReferencePageNotifier* page)
        : LineService(std::move(model), true, false, false, true), _page(page) {}

    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void tapUp(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void dragStart(canvas::CanvasContext context, QPointF localPosition, QPointF scenePosition,
                   canvas::ButtonKind button) override;
    void dragging(canvas::CanvasContext context, QPointF localPosition, QPointF scenePosition,
                  canvas::ButtonKind button) override;
    void dragEnd(canvas::CanvasContext context, QPointF localPosition, QPointF scenePosition,
                 canvas::ButtonKind button) override;

    std::function<void()> showAction;
    std::function<void()> hideAction;

private:
    // Applies the drawn line from the model's start to the release position; false when it
    // changes nothing.
    bool convert(QPointF release);
    void clearLine(canvas::CanvasContext context);

    ReferencePageNotifier* _page;
};

}  // namespace app
