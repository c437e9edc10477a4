/*
 * Hit-tests, highlights and removes one segment of the reference outline. A hover hit needs both
 * closeness to the segment and a scan step strictly between its two end steps. hover() then sets
 * the colour and the mark, and exit() takes them back. A press with a remove button turns canvas
 * interaction off and edits the page's current layer; the release turns interaction on again.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ReferenceLineService.h"

#include <cmath>
#include <numbers>

#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"

namespace app {

namespace reference_line_service_detail {
void setInteraction(canvas::CanvasContext context, bool enabled) {
    if (auto* state = AreaEditCanvasLinks::canvasStateOf(context)) state->interactionEnabled().set(enabled);
}
}  // namespace reference_line_service_detail

bool ReferenceLineService::isPointOnLine(QPointF p) const {
    const QPointF s = _model->start();
    const QPointF d = _model->end() - s;
    const double length2 = QPointF::dotProduct(d, d);
    // Both ends coincide, so the distance to that one point decides; the division below would be
    // by zero.
    if (length2 == 0) return std::hypot(p.x() - s.x(), p.y() - s.y()) <= kHitDistance;
    const double t = QPointF::dotProduct(p - s, d) / length2;
    // The foot must lie on the segment itself. From (0,0) to (1000,0), the point (500,80) gives t
    // = 0.5 and distance 80, a hit; (1050,0) gives t = 1.05 and misses although it is only 50 from
    // the end.
    if (t < 0 || t > 1) return false;
    const QPointF foot = s + d * t;
    return std::hypot(p.x() - foot.x(), p.y() - foot.y()) <= kHitDistance;
}

double ReferenceLineService::stepOf(const qor::VntInformation& information, QPointF p) {
    const int n = information.totalSteps();
    if (n <= 0) return 0;
    double alpha = std::atan2(p.y(), p.x());
    // Lifts the rear left quadrant so that the angle runs on from -pi/2 to 3pi/2 without a jump at
    // pi. With 1440 steps, (-1,-1) becomes 5pi/4, which is 540 steps past frontStep.
    if (p.x() < 0 && p.y() < 0) alpha += 2 * std::numbers::pi;
    return (alpha - std::numbers::pi / 2) / (2 * std::numbers::pi / n) + information.frontStep();
}

canvas::AbstViewItemService::Ptr ReferenceLineService::findHover(canvas::CanvasContext, QPointF localPosition) {
    if (!_page || !isPointOnLine(localPosition)) return nullptr;
    const double s = stepOf(*_page->information(), localPosition);
    return s > _startStep && s < _endStep ? shared_from_this() : nullptr;
}

void ReferenceLineService::hover(canvas::CanvasContext, QPointF canvasPosition) {
    if (!_page) return;
    const auto info = _page->information();
    // Takes canvas coordinates, unlike findHover(), so y is flipped here.
    const double s = stepOf(*info, QPointF(canvasPosition.x(), -canvasPosition.y()));
    if (s > 0 && s < info->areaLastStep()) {
        const int k = static_cast<int>(std::lround(s));
        if (hoverAction) {
            const auto layer = _page->layer(EditableObjectType::edit, _page->currentLayerId());
            // A vertex is suggested only where the nearest step has state none; 10.6 asks about
            // step 11. Rounding can reach the layer's length, hence the bound.
            const bool free = k < layer.length() && layer[k].state == qor::ReferenceVertexState::none;
            hoverAction(free ? std::optional<int>(k) : std::nullopt);
        }
    }
    _model->paint.color = removeHighlight ? QColor::fromRgba(kRemoveColour) : QColor(Qt::black);
    hoverMark = true;
}

void ReferenceLineService::exit(canvas::CanvasContext) {
    _model->paint.color = Qt::black;
    // The empty step withdraws the suggestion, so it must be sent before hoverAction is dropped.
    if (hoverAction) hoverAction(std::nullopt);
    if (_page) _page->_repaint(false);
    hoverAction = nullptr;
    hoverMark = false;
}

std::optional<Qt::CursorShape> ReferenceLineService::cursor(canvas::CanvasContext context) {
    if (cursorAction) return cursorAction(context);
    if (_page && _page->editMode() == ReferenceEditMode::line) return Qt::SizeAllCursor;
    return std::nullopt;
}

void ReferenceLineService::tapDown(canvas::CanvasContext context, canvas::ButtonKind button) {
    if (!isRemoveEnable(button)) return;
    reference_line_service_detail::setInteraction(context, false);
    removeSegment();
}

void ReferenceLineService::tapUp(canvas::CanvasContext context, canvas::ButtonKind button) {
    if (isRemoveEnable(button)) reference_line_service_detail::setInteraction(context, true);
}

void ReferenceLineService::removeSegment() {
    if (!_page) return;
    const int layerIndex = _page->currentLayerId();
    qor::ReferenceLayerRecord layer = _page->layer(EditableObjectType::edit, layerIndex);
    const int last = _page->information()->areaLastStep();
    const int count = layer.length();
    const auto inside = [count](int step) { return step >= 0 && step < count; };
    const auto isEmpty = [&layer, &inside](int step) { return !inside(step) || layer[step].isEmpty(); };
    const auto clear = [&layer, &inside](int step) {
        if (inside(step)) layer.setRange(step, qor::ReferenceRange::empty());
    };
    const int a = _startStep;
    const int b = _endStep;
    // Neighbouring steps have nothing between them, so an end must go. An end goes if the step
    // beyond it is empty; otherwise it also serves the next segment. For 10 to 11 with 9 empty and
    // 12 filled, 10 is cleared and 11 stays. With both 9 and 12 filled, 10 is cleared to break the
    // line.
    if (b - a < 2) {
        bool aCleared = false;
        if (a >= 1 && isEmpty(a - 1)) {
            clear(a);
            aCleared = true;
        }
        if (b < last && isEmpty(b + 1)) {
            clear(b);
        } else if (!aCleared) {
            clear(a);
        }
    } else {
        // The inner steps go first because the end tests below read them. For 10 to 20, steps 11
        // to 19 are cleared, and 10 then stays only if 9 is filled.
        for (int step = a + 1; step < b; ++step) clear(step);
        const auto leftEmpty = [&](int step) { return step == 0 || isEmpty(step - 1); };
        const auto rightEmpty = [&](int step) { return step >= last || isEmpty(step + 1); };
        if (leftEmpty(a) && rightEmpty(a)) clear(a);
        if (leftEmpty(b) && rightEmpty(b)) clear(b);
    }
    _page->updateEditLayer(layerIndex, layer);
    _page->environment().repaintAllPreviews();
    _page->_repaint(true);
}

}  // namespace app
