#pragma once

#include <QPointF>
#include <QRectF>

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceRemoveButtons.h"
#include "Painter/Interfaces/AbstViewItemService.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"

namespace app {

class ReferencePageNotifier;

// The rubber band that removes reference vertices: a drag with one of its buttons marks the
// vertices inside the rectangle while it moves, and the release removes them in one undo step,
// the remaining vertices joined by straight lines. It lies below the edges and the vertices and
// takes every press of its buttons that they leave.
class DeleteReferenceSelectionService : public canvas::AbstViewItemService {
public:
    explicit DeleteReferenceSelectionService(ReferencePageNotifier& page);

    ReferenceRemoveButtons dragButtons;
    void setDragButton(canvas::ButtonKind button, bool on) { dragButtons.setEnable(button, on); }

    // The rectangle in local coordinates (sensor millimetres, y forward) and whether it is shown.
    QRectF rectangle() const { return QRectF(_start, _end).normalized(); }
    bool isShown() const { return _shown; }

    // The vertex steps of a layer whose drawn point lies inside a local rectangle.
    static std::vector<int> verticesInside(const qor::ReferenceLayerRecord& layer, const QRectF& rectangle,
                                           const qor::VntInformation& information);

    bool isTapEnabled() const override { return true; }
    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void tapUp(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void dragStart(canvas::CanvasContext context, QPointF local, QPointF scene, canvas::ButtonKind button) override;
    void dragging(canvas::CanvasContext context, QPointF local, QPointF scene, canvas::ButtonKind button) override;
    void dragEnd(canvas::CanvasContext context, QPointF local, QPointF scene, canvas::ButtonKind button) override;

private:
    void _remove();

    ReferencePageNotifier& _page;
    QPointF _start;
    QPointF _end;
    bool _shown = false;
    bool _active = false;
};

}  // namespace app
