#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceLineService.h"

#include <algorithm>
#include <cmath>

#include "Common/Rounding.h"
#include "VntLib/Utility/VntLibUtility.h"

namespace app {

ReferenceLineService::ReferenceLineService(int fromStep, int toStep, QPointF start, QPointF end, double radPerStep,
                                           int frontStep)
    : AbstViewItemService(false, true, true, false),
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
    if (lengthSquared > 0) t = std::clamp(QPointF::dotProduct(p - _start, d) / lengthSquared, 0.0, 1.0);
    const QPointF nearest = _start + d * t;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y()) <= hitHalfWidth;
}

std::optional<int> ReferenceLineService::stepAt(QPointF canvasPosition) const {
    if (_radPerStep <= 0) return std::nullopt;
    const double raw = qor::VntLibUtility::fromXY({canvasPosition.x(), -canvasPosition.y()}, _radPerStep, _frontStep);
    if (!std::isfinite(raw)) return std::nullopt;
    const int step = qor::roundToIntSaturating(raw);
    if (step <= _fromStep || step >= _toStep) return std::nullopt;
    return step;
}

canvas::AbstViewItemService::Ptr ReferenceLineService::findHover(canvas::CanvasContext, QPointF canvasPosition) {
    return isEnable() && hits(canvasPosition) ? shared_from_this() : nullptr;
}

void ReferenceLineService::hover(canvas::CanvasContext, QPointF canvasPosition) {
    if (hoverAction) hoverAction(stepAt(canvasPosition));
}

void ReferenceLineService::exit(canvas::CanvasContext) {
    if (hoverAction) hoverAction(std::nullopt);
}

std::optional<Qt::CursorShape> ReferenceLineService::cursor(canvas::CanvasContext context) {
    return cursorAction ? cursorAction(context) : std::nullopt;
}

}  // namespace app
