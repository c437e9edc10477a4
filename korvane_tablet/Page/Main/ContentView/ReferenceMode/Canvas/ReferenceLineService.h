#pragma once

#include <functional>
#include <optional>

#include <QPointF>

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceRemoveButtons.h"
#include "Painter/Interfaces/AbstViewItemService.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"

namespace app {

class ReferencePageNotifier;

// One edge of the reference outline: the straight segment between the vertices of two steps
// (sensor frame, millimetres, y forward). Hovering it reports the scan step under the pointer
// strictly between its two vertices, where a new vertex can be offered. A press with one of its
// remove buttons on the hovered edge removes the edge: the steps between its vertices become
// empty, and so does a vertex left without a neighbour (one undo step).
class ReferenceLineService : public canvas::AbstViewItemService {
public:
    using HoverAction = std::function<void(std::optional<int>)>;
    using CursorAction = std::function<std::optional<Qt::CursorShape>(canvas::CanvasContext)>;

    ReferenceLineService(ReferencePageNotifier& page, int fromStep, int toStep, QPointF start, QPointF end,
                         double radPerStep, int frontStep);

    int fromStep() const { return _fromStep; }
    int toStep() const { return _toStep; }
    QPointF start() const { return _start; }
    QPointF end() const { return _end; }

    // Set by the group: the hover action, the hover cursor and the hit half-width (canvas mm).
    HoverAction hoverAction;
    CursorAction cursorAction;
    double hitHalfWidth = 0;
    ReferenceRemoveButtons removeButtons;
    // Set while the pointer is over the edge; only a hovered edge takes a press.
    bool hoverMark = false;

    bool isTapEnabled() const override { return true; }
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void tapUp(canvas::CanvasContext context, canvas::ButtonKind button) override;
    // Empties the edge's steps in a layer (the steps between its vertices, and a vertex that is
    // left without a neighbour).
    static void removeSegment(qor::ReferenceLayerRecord& layer, int fromStep, int toStep, int areaLastStep);
    // Whether a canvas position (y down) lies within the hit width of the segment.
    bool hits(QPointF canvasPosition) const;
    // The scan step of a canvas position strictly between the two vertices, or none.
    std::optional<int> stepAt(QPointF canvasPosition) const;

    Ptr findHover(canvas::CanvasContext context, QPointF canvasPosition) override;
    void hover(canvas::CanvasContext context, QPointF canvasPosition) override;
    void exit(canvas::CanvasContext context) override;
    std::optional<Qt::CursorShape> cursor(canvas::CanvasContext context) override;

private:
    ReferencePageNotifier& _page;
    int _fromStep;
    int _toStep;
    QPointF _start;
    QPointF _end;
    double _radPerStep;
    int _frontStep;
};

}  // namespace app
