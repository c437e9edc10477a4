#pragma once

#include <set>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstRectSelectionService.h"
#include "Model/CanvasStateNotifier.h"
#include "Painter/Interfaces/ButtonKind.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace app {

class ReferencePageNotifier;

// The reference-area editor's rubber band: a drag of one of its buttons marks the reference
// vertices of the current layer inside the band (the reference page's inDeleteRangeVertices)
// and removes them at the release as one undo step; the ranges between the remaining vertices
// are derived again. It takes every press of its buttons wherever it falls.
class DeleteReferenceSelectionService : public AbstRectSelectionService {
public:
    DeleteReferenceSelectionService(std::shared_ptr<RectSelectionModel> model, ReferencePageNotifier* page,
                                    std::shared_ptr<canvas::CanvasStateNotifier> canvasState = nullptr);

    // Adds the button to, or removes it from, the buttons that draw the band.
    void setDragButton(canvas::ButtonKind button, bool on);
    bool accepts(canvas::ButtonKind button) const { return _dragButtons.count(button) != 0; }

    bool isTapEnabled() const override { return true; }
    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void tapUp(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void dragStart(canvas::CanvasContext context, QPointF local, QPointF pixels, canvas::ButtonKind button) override;
    void dragging(canvas::CanvasContext context, QPointF local, QPointF pixels, canvas::ButtonKind button) override;
    void dragEnd(canvas::CanvasContext context, QPointF local, QPointF pixels, canvas::ButtonKind button) override;

    // The point (local millimetres) of a step at a distance in the sensor's area geometry.
    static QPointF stepPoint(const qor::VntInformation& information, int step, int distance);

private:
    void mark(QPointF local);
    void remove();

    ReferencePageNotifier* _page;
    std::shared_ptr<canvas::CanvasStateNotifier> _canvasState;
    std::set<canvas::ButtonKind> _dragButtons;
    QPointF _pressLocal{0, 0};
};

}  // namespace app
