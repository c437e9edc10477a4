/*
 * Handles one straight edge between two vertices: hit testing, reporting the hovered step and
 * removing the edge. Canvas positions arrive with y down and are flipped before they are compared
 * with the edge. Hovering sets hoverMark, which the group requires before it passes on a press;
 * tapDown then edits the layer through removeSegment and gives it to the page.
 */
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceLineService.h"

#include <algorithm>
#include <cmath>

#include "Common/Rounding.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceMarkerService.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "VntLib/Utility/VntLibUtility.h"

namespace app {

ReferenceLineService::ReferenceLineService(ReferencePageNotifier& page, int fromStep, int toStep, QPointF start,
                                           QPointF end, double radPerStep, int frontStep)
    : AbstViewItemService(true, true, true, false),
      _page(page),
      _fromStep(fromStep),
      _toStep(toStep),
      _start(start),
      _end(end),
      _radPerStep(radPerStep),
      _frontStep(frontStep) {}

bool ReferenceLineService::hits(QPointF canvasPosition) const {
    const QPointF p(canvasPosition.x(), -canvasPosition.y());
    const QPointF d = _end - _start;
    const double lengthSquared = d.x() * d.x() + d.y() * d.y();
    double t = 0;
    // Projects the pointer onto the edge and clamps to its ends; an edge without length keeps t =
    // 0, its start. For an edge from (0, 0) to (100, 0) and canvas position (130, -40), t = 1.3
    // becomes 1 and the distance to (100, 0) is 50.
    if (lengthSquared > 0) t = std::clamp(QPointF::dotProduct(p - _start, d) / lengthSquared, 0.0, 1.0);
    const QPointF nearest = _start + d * t;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y()) <= hitHalfWidth;
}

std::optional<int> ReferenceLineService::stepAt(QPointF canvasPosition) const {
    if (_radPerStep <= 0) return std::nullopt;
    const double raw = qor::VntLibUtility::fromXY({canvasPosition.x(), -canvasPosition.y()}, _radPerStep, _frontStep);
    if (!std::isfinite(raw)) return std::nullopt;
    const int step = qor::roundToIntSaturating(raw);
    // The vertices' own steps are excluded: an edge from 10 to 14 yields 11 to 13, and one between
    // neighbouring steps yields none.
    if (step <= _fromStep || step >= _toStep) return std::nullopt;
    return step;
}

canvas::AbstViewItemService::Ptr ReferenceLineService::findHover(canvas::CanvasContext, QPointF canvasPosition) {
    return isEnable() && hits(canvasPosition) ? shared_from_this() : nullptr;
}

void ReferenceLineService::hover(canvas::CanvasContext, QPointF canvasPosition) {
    hoverMark = true;
    if (hoverAction) hoverAction(stepAt(canvasPosition));
}

void ReferenceLineService::exit(canvas::CanvasContext) {
    hoverMark = false;
    // Passing none tells the listener that no step is hovered any more.
    if (hoverAction) hoverAction(std::nullopt);
}

void ReferenceLineService::removeSegment(qor::ReferenceLayerRecord& layer, int a, int b, int areaLastStep) {
    const int n = layer.length();
    if (a < 0 || b >= n || a > b) return;
    const auto empty = qor::ReferenceRange::empty();
    // Neighbouring steps have nothing between them, so a vertex itself must go. For 10 and 11,
    // with 9 empty and 12 filled, only 10 is emptied; with both 9 and 12 filled, 10 is emptied to
    // break the edge.
    if (b - a < 2) {
        bool startEmptied = false;
        if (a >= 1 && layer[a - 1].isEmpty()) {
            layer.setRange(a, empty);
            startEmptied = true;
        }
        if (b < areaLastStep && b + 1 < n && layer[b + 1].isEmpty()) {
            layer.setRange(b, empty);
        } else if (!startEmptied) {
            layer.setRange(a, empty);
        }
        return;
    }
    for (int s = a + 1; s < b; ++s) layer.setRange(s, empty);
    // Tested after the loop above, because the inner neighbour has to be empty already. The ends
    // of the field count as empty neighbours.
    const auto isolated = [&](int s) {
        const bool leftEmpty = s == 0 || layer[s - 1].isEmpty();
        const bool rightEmpty = s >= areaLastStep || s + 1 >= n || layer[s + 1].isEmpty();
        return leftEmpty && rightEmpty;
    };
    if (isolated(a)) layer.setRange(a, empty);
    if (isolated(b)) layer.setRange(b, empty);
}

void ReferenceLineService::tapDown(canvas::CanvasContext context, canvas::ButtonKind button) {
    if (!removeButtons.isSet(button)) return;
    // Stays off until tapUp sees the release of a remove button.
    ReferenceMarkerService::setInteractionEnabled(context, false);
    auto layer = _page.layer(EditableObjectType::edit, _page.currentLayerId());
    removeSegment(layer, _fromStep, _toStep, _page.information()->areaLastStep());
    _page.updateEditLayer(_page.currentLayerId(), layer);
    _page.environment().repaintAllPreviews();
    _page._repaint(true);
}

void ReferenceLineService::tapUp(canvas::CanvasContext context, canvas::ButtonKind button) {
    if (removeButtons.isSet(button)) ReferenceMarkerService::setInteractionEnabled(context, true);
}

std::optional<Qt::CursorShape> ReferenceLineService::cursor(canvas::CanvasContext context) {
    return cursorAction ? cursorAction(context) : std::nullopt;
}

}  // namespace app
