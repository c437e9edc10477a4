#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DefaultVertexScaleMixin.h"

namespace app {

// A corner marker of the teaching area: a left tap makes it the current corner, a drag with any
// button moves the corner (the drawn corner stays within the area maximum range). The undo
// history is not touched.
class TeachingVertexService : public DefaultVertexScaleMixin {
public:
    TeachingVertexService(std::shared_ptr<VertexModel> model, std::shared_ptr<const AreaEditCanvasLinks> links)
        : DefaultVertexScaleMixin(std::move(model), std::move(links)) {}

    Ptr findHover(canvas::CanvasContext context, QPointF canvasPosition) override;
    std::optional<Qt::CursorShape> cursor(canvas::CanvasContext context) override;
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void tapUp(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void dragStart(canvas::CanvasContext context, QPointF localPosition, QPointF scenePosition,
                   canvas::ButtonKind button) override;
    void dragging(canvas::CanvasContext context, QPointF localPosition, QPointF scenePosition,
                  canvas::ButtonKind button) override;
    void dragEnd(canvas::CanvasContext context, QPointF localPosition, QPointF scenePosition,
                 canvas::ButtonKind button) override;
    void updateScale(canvas::CanvasContext context) override;
};

}  // namespace app
