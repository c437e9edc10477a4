#pragma once

#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RectSelectionModel.h"
#include "Painter/Interfaces/AbstViewItemService.h"

namespace app {

// Base of the rubber-band services: follows a drag with the band's rectangle. Tappable and
// draggable, never hovered.
class AbstRectSelectionService : public canvas::AbstViewItemService {
public:
    const std::shared_ptr<RectSelectionModel>& model() const { return _model; }
    void setVisible(bool visible) { _model->visible = visible; }

    // Press pixels stored, model start := local.
    void dragStart(canvas::CanvasContext context, QPointF local, QPointF pixels, canvas::ButtonKind button) override;
    // Rectangle := from the press pixels to pixels (scene pixels).
    void dragging(canvas::CanvasContext context, QPointF local, QPointF pixels, canvas::ButtonKind button) override;
    // Rectangle := from the model start to local (local coordinates).
    void dragEnd(canvas::CanvasContext context, QPointF local, QPointF pixels, canvas::ButtonKind button) override;

protected:
    explicit AbstRectSelectionService(std::shared_ptr<RectSelectionModel> model)
        : AbstViewItemService(true, false, false, true), _model(std::move(model)) {}

    std::shared_ptr<RectSelectionModel> _model;
    QPointF _pressPixels{0, 0};
};

}  // namespace app
