#pragma once

#include <optional>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DefaultVertexScaleMixin.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SupportRemoveButtonMixin.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"

namespace app {

// A marker on a point of the current region in the area editor: a tap selects or removes the
// point, a drag moves it. A whole drag is one undo step: the history is held from the drag start,
// and at the end the layer of the drag start is put back, the history released and the final
// layer stored once. The drag keeps to the area, layer and region it started on.
class RegionVertexService : public DefaultVertexScaleMixin, public SupportRemoveButtonMixin {
public:
    RegionVertexService(std::shared_ptr<VertexModel> model, std::shared_ptr<const AreaEditCanvasLinks> links)
        : DefaultVertexScaleMixin(std::move(model), std::move(links)) {}

    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void dragStart(canvas::CanvasContext context, QPointF localPosition, QPointF scenePosition,
                   canvas::ButtonKind button) override;
    void dragging(canvas::CanvasContext context, QPointF localPosition, QPointF scenePosition,
                  canvas::ButtonKind button) override;
    void dragEnd(canvas::CanvasContext context, QPointF localPosition, QPointF scenePosition,
                 canvas::ButtonKind button) override;

    const qor::RegionPtr& regionAtDragStart() const { return _regionAtDragStart; }
    bool isDragging() const { return _drag.has_value(); }

    // A region whose single point is its offset along the front axis.
    static bool isDependent(const qor::RegionRecord& region);

private:
    struct DragTarget {
        int area = 0;
        int layer = 0;
        int region = 0;
        int vertex = 0;
    };
    // The region the page points at; none outside the layer.
    qor::RegionPtr regionOf(int area, int layer, int region) const;
    void selectVertex(canvas::CanvasContext context);
    void removeVertex();
    void moveVertex(QPointF position);
    void updateDependentLimit();

    qor::RegionPtr _regionAtDragStart;
    std::optional<DragTarget> _drag;
};

}  // namespace app
