/*
 * Turns a left-button drag into two vertices of the reference edit layer. Pressing switches canvas
 * interaction off, dragging moves the free end of the model's line, and releasing converts the
 * line and then clears it, which switches interaction on again. The conversion works in whole
 * millimetres and scan steps: it clips the line to the area circle, orders the ends by step, snaps
 * or cuts them, and fills the ranges between them and the nearest vertices of the same run. The
 * line model serves both as the preview and as the store of the start point.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DrawLineService.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ReferenceLineService.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "VntLib/Data/Reference/ReferenceRangeUtility.h"
#include "VntLib/Utility/Line.h"

namespace app {

namespace draw_line_service_detail {

qor::IntPoint roundedPoint(QPointF p) { return qor::IntPoint::rounded(p.x(), p.y()); }
double length(const qor::RealPoint& p) { return std::hypot(p.x, p.y); }
double length(const qor::IntPoint& p) { return std::hypot(static_cast<double>(p.x), static_cast<double>(p.y)); }

// The point of step k at distance r (sensor millimetres, not rounded).
qor::RealPoint pointOfStep(const qor::VntInformation& info, int k, double r) {
    // The lower bound of 1 keeps the division valid. The front step points along +y and higher
    // steps turn counterclockwise: with 1440 steps and front step 720, step 1080 gives the angle
    // pi, the point (-r, 0).
    const int n = std::max(1, info.totalSteps());
    const double theta = 2 * std::numbers::pi / n * (k - info.frontStep()) + std::numbers::pi / 2;
    return {r * std::cos(theta), r * std::sin(theta)};
}

int roundedStep(const qor::VntInformation& info, const qor::IntPoint& p) {
    return static_cast<int>(std::lround(ReferenceLineService::stepOf(info, QPointF(p.x, p.y))));
}

// A point farther than r from the sensor moved onto the circle along its own ray.
qor::IntPoint roundByAreaMaxRange(const qor::IntPoint& p, double r) {
    const double d = length(p);
    // A point at the sensor has no ray to move along, so it is returned as it is. For r = 250 the
    // point (300, 400) has d = 500 and becomes (150, 200).
    if (d <= r || d == 0) return p;
    return qor::IntPoint::rounded(p.x * r / d, p.y * r / d);
}

// The crossing of the drawn line with the ray of step k (up to the maximum range), rounded.
std::optional<qor::IntPoint> stepIntersection(const qor::VntInformation& info, const qor::Line& drawn, int k) {
    const qor::Line ray(qor::IntPoint{0, 0}, pointOfStep(info, k, info.maxRange()).rounded());
    const auto crossing = drawn.getIntersectionPoint(ray);
    // The crossing must also lie on the ray, which runs from the sensor outwards; one behind the
    // sensor would belong to the opposite direction.
    if (!crossing || !ray.isOnLine(*crossing)) return std::nullopt;
    return crossing->rounded();
}

// The snapped point of an end: its rounded step at its rounded distance.
qor::IntPoint snapOnStep(const qor::VntInformation& info, const qor::IntPoint& p) {
    const int k = roundedStep(info, p);
    const double r = std::lround(length(p));
    return pointOfStep(info, k, r).rounded();
}

// Distance of the vertex for step k: where the line p1-p2 crosses the step's ray when that
// crossing lies between the two ends in x, else the length of p.
int vertexDistance(const qor::VntInformation& info, const qor::IntPoint& p1, const qor::IntPoint& p2, int k,
                   const qor::IntPoint& p) {
    const qor::Line line(p1, p2);
    const qor::Line ray(qor::IntPoint{0, 0}, pointOfStep(info, k, info.maxRange()).rounded());
    if (const auto x = line.getIntersectionPoint(ray)) {
        const qor::IntPoint rounded = x->rounded();
        // The interval is half open and expects p1 on the right: a crossing at p1.x counts, one at
        // p2.x does not. For a vertical line the interval is empty, so the length of p is used.
        if (p2.x < rounded.x && rounded.x <= p1.x) return static_cast<int>(std::lround(length(rounded)));
    }
    return static_cast<int>(std::lround(length(p)));
}

void setInteraction(canvas::CanvasContext context, bool enabled) {
    if (auto* state = AreaEditCanvasLinks::canvasStateOf(context)) state->interactionEnabled().set(enabled);
}

}  // namespace draw_line_service_detail

using namespace draw_line_service_detail;

canvas::AbstViewItemService::Ptr DrawLineService::findTap(QPointF, canvas::ButtonKind button) {
    // The position is not tested, so a line can start anywhere on the canvas.
    return button == canvas::ButtonKind::left ? shared_from_this() : nullptr;
}

void DrawLineService::tapDown(canvas::CanvasContext context, canvas::ButtonKind) {
    // Interaction stays off until clearLine switches it on again.
    setInteraction(context, false);
    if (showAction) showAction();
    if (_page) _page->_repaint(true);
}

void DrawLineService::tapUp(canvas::CanvasContext context, canvas::ButtonKind button) {
    // A click without a drag draws nothing.
    if (button == canvas::ButtonKind::left) clearLine(context);
}

void DrawLineService::dragStart(canvas::CanvasContext, QPointF localPosition, QPointF, canvas::ButtonKind button) {
    if (button != canvas::ButtonKind::left) return;
    // Both ends start at the pointer, so the line has no length until the first move.
    _model->updatePath(localPosition, localPosition);
}

void DrawLineService::dragging(canvas::CanvasContext, QPointF localPosition, QPointF, canvas::ButtonKind button) {
    if (button != canvas::ButtonKind::left) return;
    _model->updatePath(_model->start(), localPosition);
    _model->paint.color = Qt::black;
    _model->paint.style = canvas::CanvasPaint::Style::stroke;
    if (_page) _page->_repaint(false);
}

void DrawLineService::dragEnd(canvas::CanvasContext context, QPointF localPosition, QPointF, canvas::ButtonKind button) {
    if (button != canvas::ButtonKind::left) return;
    // convert reads the start from the model, and clearLine resets it to the origin, so this order
    // matters. The line is cleared whether or not the conversion succeeded.
    convert(localPosition);
    clearLine(context);
}

void DrawLineService::clearLine(canvas::CanvasContext context) {
    if (_page) {
        _page->_repaint(true);
        _page->environment().repaintAllPreviews();
    }
    setInteraction(context, true);
    if (hideAction) hideAction();
    _model->updatePath(QPointF(0, 0), QPointF(0, 0));
}

// All edits go to a local layer record that is handed to the page only at the very end, so a false
// result never stores a partly changed layer.
bool DrawLineService::convert(QPointF release) {
    if (!_page) return false;
    const auto info = _page->information();
    const double r = info->areaMaxRange();
    const int first = info->areaFirstStep();
    const int last = info->areaLastStep();

    // 1. Clip to the area circle.
    const qor::IntPoint s = roundedPoint(_model->start());
    const qor::IntPoint q = roundedPoint(release);
    const auto crossings = qor::Line(s, q).getIntersectionWithArcAtOrigin(r);
    qor::IntPoint a = s;
    qor::IntPoint b = q;
    // With r = 1000, a drag from (0, 500) to (0, 2000) has one crossing and becomes (0, 500) to
    // (0, 1000). If the start is the outer end, the release point is kept as a instead, so a and b
    // need not follow the drawing direction. Without a crossing the line is wholly inside or
    // wholly outside, and testing the start is enough to tell.
    if (crossings.size() >= 2) {
        a = crossings[0].rounded();
        b = crossings[1].rounded();
    } else if (crossings.size() == 1) {
        a = length(s) <= r ? s : q;
        b = crossings[0].rounded();
    } else if (length(s) > r) {
        return false;
    }
    // Rounding to whole millimetres can push a crossing slightly outside the circle, so both ends
    // are pulled back.
    a = roundByAreaMaxRange(a, r);
    b = roundByAreaMaxRange(b, r);
    _model->updatePath(QPointF(a.x, a.y), QPointF(b.x, b.y));

    // 2. Steps of the ends.
    const int s1 = roundedStep(*info, a);
    const int s2 = roundedStep(*info, b);
    // Only a line with both ends beyond the same limit is dropped; one that spans the whole area
    // goes on.
    if ((s1 < first && s2 < first) || (s1 > last && s2 > last)) return false;

    // 3. Snapped or clamped ends.
    const bool startIsLow = s1 <= s2;
    const int lo = startIsLow ? s1 : s2;
    const int hi = startIsLow ? s2 : s1;
    const qor::IntPoint loPoint = startIsLow ? a : b;
    const qor::IntPoint hiPoint = startIsLow ? b : a;
    // An end that the clamp leaves alone is snapped onto its step; one that it moves is cut off
    // where the drawn line meets the limit's ray. With last = 1080, a high end at step 1100 gets d
    // = 1080 and the crossing with the ray of step 1080.
    const int e = std::clamp(lo, 0, last);
    const int d = std::clamp(hi, 0, last);
    const qor::Line drawn(a, b);
    const std::optional<qor::IntPoint> p1 = lo == e ? std::optional(snapOnStep(*info, loPoint))
                                                    : stepIntersection(*info, drawn, first);
    const std::optional<qor::IntPoint> p2 = hi == d ? std::optional(snapOnStep(*info, hiPoint))
                                                    : stepIntersection(*info, drawn, last);
    if (!p1 || !p2) return false;

    // 4. Vertex distances.
    const int d1 = vertexDistance(*info, *p1, *p2, first, *p1);
    const int d2 = vertexDistance(*info, *p1, *p2, last, *p2);

    // 5. The vertices.
    const int layerIndex = _page->currentLayerId();
    qor::ReferenceLayerRecord layer = _page->layer(EditableObjectType::edit, layerIndex);
    const int tolerance = _page->parameter(EditableObjectType::edit, "tolerance").value_or(0);
    bool set = false;
    // Each vertex is checked on its own, so an end closer than the minimum range is left out while
    // the other can still be set.
    if (d1 >= info->minRange()) {
        ReferenceVertexUtility::setRange(layer, qor::ReferenceVertexState::edit, e, d1, tolerance, *info);
        set = true;
    }
    if (d2 >= info->minRange()) {
        ReferenceVertexUtility::setRange(layer, qor::ReferenceVertexState::edit, d, d2, tolerance, *info);
        set = true;
    }
    // Ends that fall on the same point leave no line to fill; returning here also discards a
    // vertex that was just set.
    if (*p1 == *p2 || !set) return false;

    // 6. Straight ranges between them and towards the neighbouring vertices of the same run.
    ReferenceVertexUtility::adjustRangeWithoutContext(*info, tolerance, layer, *p1, *p2, e, d);
    if (const auto group = qor::ReferenceRangeUtility::findGroup(layer, e)) {
        const auto isVertex = [&layer](int step) {
            return step >= 0 && step < layer.length() && layer[step].state == qor::ReferenceVertexState::edit;
        };
        if (e != group->startIndex) {
            // The search goes outwards from e and stops at the nearest vertex. With vertices at
            // steps 100 and 140 and e = 160, only the stretch from 140 to 160 is straightened.
            for (int i = e - 1; i >= group->startIndex; --i) {
                if (!isVertex(i)) continue;
                const auto point = ReferenceVertexUtility::toPoint(*info, layer[i].distance, i);
                ReferenceVertexUtility::adjustRangeWithoutContext(*info, tolerance, layer, point, *p1, i, e);
                break;
            }
        }
        if (d != group->endIndex) {
            for (int i = d + 1; i < group->endIndex; ++i) {
                if (!isVertex(i)) continue;
                const auto point = ReferenceVertexUtility::toPoint(*info, layer[i].distance, i);
                // Here the new vertex is the low end, so p2 and d come first; the low point leads
                // in all three calls.
                ReferenceVertexUtility::adjustRangeWithoutContext(*info, tolerance, layer, *p2, point, d, i);
                break;
            }
        }
    }
    _page->updateEditLayer(layerIndex, layer);
    return true;
}

}  // namespace app
