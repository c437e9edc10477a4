#pragma once

#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/LineGroupService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ReferenceLineService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SupportRemoveButtonMixin.h"

namespace app {

// The segments of the reference outline. The hovered segment gets the group's hover and cursor
// actions and its remove highlight; a press with a remove button goes to the hovered segment
// under the pointer while line taps are on.
class ReferenceLineGroupService : public LineGroupService, public SupportRemoveButtonMixin {
public:
    explicit ReferenceLineGroupService(Members lines) : LineGroupService(std::move(lines), true, true, false, false) {}

    Ptr findHover(canvas::CanvasContext context, QPointF canvasPosition) override;
    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;

    const std::shared_ptr<ReferenceLineService>& hoveredLine() const { return _hovered; }

    bool lineTaps = false;
    bool removeHighlight = false;
    ReferenceLineService::HoverAction hoverAction;
    ReferenceLineService::CursorAction cursorAction;

private:
    std::shared_ptr<ReferenceLineService> _hovered;
};

}  // namespace app
