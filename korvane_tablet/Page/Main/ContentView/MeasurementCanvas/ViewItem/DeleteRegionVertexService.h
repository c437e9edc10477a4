#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstRectSelectionService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/CanvasEditEnvironment.h"

namespace qor {
class RegionPolygonRecord;
}

namespace app {

// The area editor's rubber band: a drag of its button over the canvas marks the vertices of the
// current polygon or free region inside the band (the page state's inDeleteRangeVertices) and
// removes them at the release, as one undo step. The region's last vertex (the pending "add"
// point, row "+") is never removed. It takes every press of its button wherever it falls; the
// button is the left one when leftButton is set, else the right one.
class DeleteRegionVertexService : public AbstRectSelectionService {
public:
    DeleteRegionVertexService(std::shared_ptr<RectSelectionModel> model, CanvasEditEnvironment environment,
                              bool leftButton = false);

    bool leftButton() const { return _leftButton; }
    void setLeftButton(bool value) { _leftButton = value; }
    bool accepts(canvas::ButtonKind button) const;

    bool isTapEnabled() const override { return true; }
    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void tapUp(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void dragStart(canvas::CanvasContext context, QPointF local, QPointF pixels, canvas::ButtonKind button) override;
    void dragging(canvas::CanvasContext context, QPointF local, QPointF pixels, canvas::ButtonKind button) override;
    void dragEnd(canvas::CanvasContext context, QPointF local, QPointF pixels, canvas::ButtonKind button) override;

private:
    // The current region of the edited layer when it is a polygon or free region, else none.
    std::shared_ptr<const qor::RegionPolygonRecord> currentPolygon() const;
    void mark(QPointF local);
    void remove();
    void setInteraction(bool enabled);

    CanvasEditEnvironment _environment;
    bool _leftButton;
    QPointF _pressLocal{0, 0};
};

}  // namespace app
