/*
 * Turns a left drag into up to two reference vertices with straight ranges between them in the
 * edit layer. A press switches the canvas interaction off and calls the show action; the drag
 * phases then move _end while _start stays put. The release hands both points to applyDrawnLine,
 * which works on the layer alone, and the page gets that layer back only when the result is true.
 * _clear ends the gesture after either outcome and resets the points, so it has to run after they
 * have been read.
 */
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceDrawLineService.h"

#include <algorithm>
#include <cmath>

#include "Common/Rounding.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceMarkerService.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "VntLib/Data/Reference/ReferenceRangeUtility.h"
#include "VntLib/Utility/Line.h"
#include "VntLib/Utility/VntLibUtility.h"

namespace app {

namespace reference_draw_line_detail {

double length(const qor::RealPoint& p) { return std::hypot(p.x, p.y); }

// Pulls a point beyond the radius back along its ray from the origin; other points come back
// unchanged. With radius 2500, (3000, 4000) has length 5000 and becomes (1500, 2000).
qor::RealPoint onCircle(const qor::RealPoint& p, double radius) {
    const double l = length(p);
    if (l <= radius || l == 0) return p;
    return {p.x * radius / l, p.y * radius / l};
}

}  // namespace reference_draw_line_detail

ReferenceDrawLineService::ReferenceDrawLineService(ReferencePageNotifier& page, ShowAction showAction)
    : AbstViewItemService(true, false, false, true), _page(page), _showAction(std::move(showAction)) {}

// The position is ignored, so a left press anywhere is taken.
canvas::AbstViewItemService::Ptr ReferenceDrawLineService::findTap(QPointF, canvas::ButtonKind button) {
    return button == canvas::ButtonKind::left ? shared_from_this() : nullptr;
}

void ReferenceDrawLineService::tapDown(canvas::CanvasContext context, canvas::ButtonKind button) {
    if (button != canvas::ButtonKind::left) return;
    ReferenceMarkerService::setInteractionEnabled(context, false);
    if (_showAction) _showAction(true);
    _page._repaint(true);
}

void ReferenceDrawLineService::tapUp(canvas::CanvasContext context, canvas::ButtonKind button) {
    if (button == canvas::ButtonKind::left) _clear(context);
}

void ReferenceDrawLineService::dragStart(canvas::CanvasContext, QPointF local, QPointF, canvas::ButtonKind button) {
    if (button != canvas::ButtonKind::left) return;
    // Equal ends mean that there is no line yet; the view paints nothing until dragging moves
    // _end.
    _start = _end = local;
}

void ReferenceDrawLineService::dragging(canvas::CanvasContext, QPointF local, QPointF, canvas::ButtonKind button) {
    if (button != canvas::ButtonKind::left) return;
    _end = local;
    _page._repaint(false);
}

void ReferenceDrawLineService::dragEnd(canvas::CanvasContext context, QPointF local, QPointF, canvas::ButtonKind button) {
    if (button != canvas::ButtonKind::left) return;
    _end = local;
    const auto tolerance = _page.parameter(EditableObjectType::edit, "tolerance");
    auto layer = _page.layer(EditableObjectType::edit, _page.currentLayerId());
    // Without a tolerance no range can be derived: the drawn line changes nothing.
    if (tolerance && applyDrawnLine(layer, {_start.x(), _start.y()}, {local.x(), local.y()}, *_page.information(), *tolerance)) {
        _page.updateEditLayer(_page.currentLayerId(), layer);
    }
    _clear(context);
}

// Undoes what tapDown switched: interaction goes back on and the show action gets false. Both
// tapUp and dragEnd end here.
void ReferenceDrawLineService::_clear(canvas::CanvasContext context) {
    _page._repaint(true);
    _page.environment().repaintAllPreviews();
    ReferenceMarkerService::setInteractionEnabled(context, true);
    if (_showAction) _showAction(false);
    _start = _end = QPointF();
}

bool ReferenceDrawLineService::applyDrawnLine(qor::ReferenceLayerRecord& layer, qor::RealPoint start,
                                              qor::RealPoint release, const qor::VntInformation& information,
                                              int tolerance) {
    using namespace reference_draw_line_detail;
    const double areaMax = information.areaMaxRange();
    const double rho = ReferenceVertexUtility::radPerStep(information);
    const int front = information.frontStep();
    const int first = information.areaFirstStep();
    const int last = information.areaLastStep();
    // Steps need a positive angle to be computed, and the clamps to 0..last below need last to be
    // at least 0.
    if (rho <= 0 || last < 0) return false;

    // 1. Clip to the area circle; ends beyond it move onto it along their rays.
    const qor::IntPoint s = start.rounded();
    const qor::IntPoint q = release.rounded();
    const auto crossings = qor::Line(s, q).getIntersectionWithArcAtOrigin(areaMax);
    qor::RealPoint a(s), b(q);
    if (crossings.size() >= 2) {
        a = crossings[0];
        b = crossings[1];
        // Keep the drawing direction: the first end is the one nearer the press.
        if (std::hypot(a.x - s.x, a.y - s.y) > std::hypot(b.x - s.x, b.y - s.y)) std::swap(a, b);
    } else if (crossings.size() == 1) {
        // With one crossing, an inside start keeps its place and the line ends at the circle.
        // Otherwise the release point and the crossing are kept; their order does not matter, as
        // the ends are sorted by step below.
        if (length(qor::RealPoint(s)) <= areaMax) {
            b = crossings[0];
        } else {
            a = qor::RealPoint(q);
            b = crossings[0];
        }
    } else if (length(qor::RealPoint(s)) > areaMax) {
        // No crossing and a start outside the circle: no part of the line is used.
        return false;
    }
    a = onCircle(a, areaMax);
    b = onCircle(b, areaMax);

    // 2. The ends' steps; a line wholly outside the steps changes nothing.
    const auto stepOf = [&](const qor::RealPoint& p) {
        const double raw = qor::VntLibUtility::fromXY(p, rho, front);
        // A position without a finite step counts as step 0, so the rounding never sees NaN or
        // infinity.
        return std::isfinite(raw) ? qor::roundToIntSaturating(raw) : 0;
    };
    const int s1 = stepOf(a);
    const int s2 = stepOf(b);
    // Only lines with both ends off the same side are dropped; one that enters the field or spans
    // it goes on.
    if ((s1 < first && s2 < first) || (s1 > last && s2 > last)) return false;

    // 3. The ends snapped onto their steps, or, beyond the field, the crossing with its edge ray.
    const bool startIsLow = s1 <= s2;
    const int lo = startIsLow ? s1 : s2;
    const int hi = startIsLow ? s2 : s1;
    const qor::RealPoint pLo = startIsLow ? a : b;
    const qor::RealPoint pHi = startIsLow ? b : a;
    // An end that the clamp leaves unchanged lies within 0..last. With last = 1080, ends at steps
    // -20 and 300 give e = 0 and d = 300: the low end is replaced by an edge crossing, the high
    // end is snapped.
    const int e = std::clamp(lo, 0, last);
    const int d = std::clamp(hi, 0, last);
    const qor::Line drawn(a.rounded(), b.rounded());
    // Distance and step are rounded separately, so the point is rebuilt from a whole distance on a
    // whole step.
    const auto snapped = [&](const qor::RealPoint& p) -> std::optional<qor::IntPoint> {
        return qor::VntLibUtility::toPoint(qor::roundToIntSaturating(length(p)), stepOf(p), rho, front);
    };
    // Meets the drawn line with the ray from the sensor through step k out to the maximum range. A
    // crossing that is not on that ray gives none, and then the whole line is given up.
    const auto crossing = [&](int k) -> std::optional<qor::IntPoint> {
        const qor::Line ray({0, 0}, qor::VntLibUtility::toPoint(information.maxRange(), k, rho, front));
        const auto x = drawn.getIntersectionPoint(ray);
        if (!x || !ray.isOnLine(*x)) return std::nullopt;
        return x->rounded();
    };
    const auto p1 = lo == e ? snapped(pLo) : crossing(first);
    const auto p2 = hi == d ? snapped(pHi) : crossing(last);
    if (!p1 || !p2) return false;

    // 4. The vertex distances.
    const qor::Line chord(*p1, *p2);
    // Prefers the distance at which the chord meets the ray of step k, but only if the rounded
    // crossing has an x above that of p2 and no greater than that of p1. Otherwise the distance of
    // the end point itself is used.
    const auto distanceAt = [&](int k, const qor::IntPoint& p) {
        const qor::Line ray({0, 0}, qor::VntLibUtility::toPoint(information.maxRange(), k, rho, front));
        if (const auto x = chord.getIntersectionPoint(ray)) {
            const auto xr = x->rounded();
            if (p2->x < xr.x && xr.x <= p1->x) return qor::roundToIntSaturating(length(qor::RealPoint(xr)));
        }
        return qor::roundToIntSaturating(length(qor::RealPoint(p)));
    };
    const int d1 = distanceAt(first, *p1);
    const int d2 = distanceAt(last, *p2);

    // 5. and 6. The vertices, the straight ranges between them, and the joints to their run.
    bool set = false;
    // Each end is tested by itself: one nearer than the minimum range gets no vertex, while the
    // other can still be set.
    if (d1 >= information.minRange()) {
        ReferenceVertexUtility::setRange(layer, qor::ReferenceVertexState::edit, e, d1, tolerance, information);
        set = true;
    }
    if (d2 >= information.minRange()) {
        ReferenceVertexUtility::setRange(layer, qor::ReferenceVertexState::edit, d, d2, tolerance, information);
        set = true;
    }
    if (*p1 == *p2 || !set) return false;
    ReferenceVertexUtility::adjustRangeWithoutContext(information, tolerance, layer, *p1, *p2, e, d);
    if (const auto run = qor::ReferenceRangeUtility::findGroup(layer, e)) {
        // Looks downwards from e for the nearest step in the edit state and fits a straight range
        // from it to p1. The break leaves vertices farther out as they are.
        if (e != run->startIndex) {
            for (int i = e - 1; i >= run->startIndex && i >= 0; --i) {
                if (layer[i].state != qor::ReferenceVertexState::edit) continue;
                ReferenceVertexUtility::adjustRangeWithoutContext(
                    information, tolerance, layer, ReferenceVertexUtility::toPoint(information, layer[i].distance, i), *p1, i, e);
                break;
            }
        }
        // The same on the high side, with p2 and d passed first so that the arguments still run
        // from the lower step to the higher.
        if (d != run->endIndex) {
            for (int i = d + 1; i < run->endIndex && i < layer.length(); ++i) {
                if (layer[i].state != qor::ReferenceVertexState::edit) continue;
                ReferenceVertexUtility::adjustRangeWithoutContext(
                    information, tolerance, layer, *p2, ReferenceVertexUtility::toPoint(information, layer[i].distance, i), d, i);
                break;
            }
        }
    }
    return true;
}

}  // namespace app
