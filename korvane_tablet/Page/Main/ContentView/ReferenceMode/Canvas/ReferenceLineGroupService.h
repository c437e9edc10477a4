#pragma once

#include <memory>
#include <vector>

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceLineService.h"

namespace app {

// The edges between neighbouring reference vertices of every run, drawn by one view. Hovering an
// edge hands the step under the pointer to the hover action (none when leaving it); a press with
// a remove button goes to the hovered edge under it.
class ReferenceLineGroupService : public canvas::AbstViewItemService {
public:
    using Members = std::vector<std::shared_ptr<ReferenceLineService>>;

    ReferenceLineGroupService() : AbstViewItemService(true, true, false, false) {}

    // The buttons with which a press removes the hovered edge, and whether edges take presses.
    ReferenceRemoveButtons removeButtons;
    bool lineTaps = false;

    void updateServices(Members members);
    const Members& services() const { return _members; }

    void setHoverAction(ReferenceLineService::HoverAction action);
    void setCursorAction(ReferenceLineService::CursorAction action);
    // The hit half-width in canvas millimetres (kept constant on the screen by the generator).
    void setHitHalfWidth(double value);

    // The sensor's maximum range, which scales the hit width like the vertex markers.
    int maxRange = 0;

    bool isTapEnabled() const override { return lineTaps; }
    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;
    // Edges take the pointer within half a marker's hit radius, constant on the screen.
    void updateScale(canvas::CanvasContext context) override;
    Ptr findHover(canvas::CanvasContext context, QPointF canvasPosition) override;

private:
    void bind(ReferenceLineService& member) const;

    Members _members;
    ReferenceLineService::HoverAction _hoverAction;
    ReferenceLineService::CursorAction _cursorAction;
    double _hitHalfWidth = 0;
};

}  // namespace app
