/*
 * Turns a vertex's step and distance into shown coordinates and back, and rewrites the current
 * edit layer while a coordinate is being entered. The snapshot ties the calls together: openEditor
 * sets it, onChangedVertexPosition starts from it, and losing focus uses and clears it. Without a
 * snapshot, value changes and focus loss leave the layer alone. Values entered on the way are
 * written to the page as a preview with the history blocked.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferenceDataTableLogic.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "Common/Rounding.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "VntLib/Data/Reference/ReferenceRangeUtility.h"
#include "VntLib/Utility/VntLibUtility.h"

namespace app {

namespace {

using qor::ReferenceVertexState;

// A positive angle turns the x axis towards the y axis: (1, 0) turned by π/2 becomes (0, 1).
qor::RealPoint referenceTableRotate(const qor::RealPoint& p, double angle) {
    return {p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle)};
}

// Distance along the ray of angle theta to the line through a and n; none when the ray runs
// parallel to the line.
std::optional<double> referenceTableRayToLine(double theta, const qor::RealPoint& a, const qor::RealPoint& n) {
    const double ux = std::cos(theta);
    const double uy = std::sin(theta);
    const double dx = n.x - a.x;
    const double dy = n.y - a.y;
    // This is zero when the ray is parallel to the line, and also when a and n coincide. For theta
    // π/2, a (-100, 100) and n (100, 100) it is -200, and t becomes -20000 / -200 = 100.
    const double denominator = ux * dy - uy * dx;
    if (std::abs(denominator) < 1e-12) return std::nullopt;
    const double t = (a.x * dy - a.y * dx) / denominator;
    if (!std::isfinite(t)) return std::nullopt;
    return std::abs(t);
}

}  // namespace

double ReferenceDataTableLogic::displayAnglePerStep(const qor::VntInformation& information) {
    const int span = information.areaLastStep() - information.areaFirstStep();
    if (span < 1) return 0.0;
    // The field of view is in degrees and the result in radians: 270 degrees over steps 0 to 1080
    // gives 0.25 degrees, about 0.00436, per step.
    return information.fieldOfView() * std::numbers::pi / 180.0 / span;
}

qor::RealPoint ReferenceDataTableLogic::calcXYWithRotAndFlip(int distance, int step, const qor::VntInformation& information,
                                                             double rotation, bool isFlip) {
    qor::RealPoint p = qor::VntLibUtility::toXY(distance, step, displayAnglePerStep(information), information.frontStep());
    // Mirroring comes before rotating, and onChangedVertexPosition undoes the two in reverse
    // order. Swapping them here alone would break the round trip. With a flip and a rotation of
    // π/2, (3, 4) becomes (-3, 4) and then (-4, -3).
    if (isFlip) p.x = -p.x;
    return referenceTableRotate(p, rotation);
}

std::optional<int> ReferenceDataTableLogic::openEditor(int step, bool isX, double rotation, bool isFlip) {
    const auto layer = _page.layer(EditableObjectType::edit, _page.currentLayerId());
    if (step < 0 || step >= layer.length() || !qor::ReferenceRangeUtility::findGroup(layer, step)) return std::nullopt;
    const auto p = calcXYWithRotAndFlip(layer[step].distance, step, *_page.information(), rotation, isFlip);
    _currentValue = qor::roundToIntSaturating(isX ? p.x : p.y);
    _snapshot = layer;
    // Blocking happens only once the editor really opens, together with the snapshot, because
    // onFocusChanged unblocks only when a snapshot exists.
    _page.historyClient().block();
    return _currentValue;
}

void ReferenceDataTableLogic::onChangedVertexPosition(int value, int step, bool isX, double rotation, bool isFlip) {
    if (!_snapshot || step < 0 || step >= _snapshot->length()) return;
    const auto tolerance = _page.parameter(EditableObjectType::edit, "tolerance");
    if (!tolerance) return;
    const auto info = _page.information();
    // Starting from the snapshot keeps values entered on the way, such as 1 and 12 before 120,
    // from leaving traces in the layer.
    qor::ReferenceLayerRecord layer = *_snapshot;
    const auto p = calcXYWithRotAndFlip((*_snapshot)[step].distance, step, *info, rotation, isFlip);
    // The coordinate not being edited comes unrounded from the snapshot, so repeated changes do
    // not add up rounding errors.
    qor::RealPoint point = isX ? qor::RealPoint(value, p.y) : qor::RealPoint(p.x, value);
    const int limit = info->areaMaxRange();
    const double length = std::hypot(point.x, point.y);
    // A point beyond the maximum range is pulled back along its own direction: with a limit of
    // 1000, (1200, 900) has length 1500 and becomes (800, 600).
    if (limit > 0 && length > limit) point = {point.x * limit / length, point.y * limit / length};
    _currentValue = value;
    qor::RealPoint sensor = referenceTableRotate(point, -rotation);
    if (isFlip) sensor.x = -sensor.x;
    const double raw = qor::VntLibUtility::fromXY(sensor, displayAnglePerStep(*info), info->frontStep());
    const int last = std::min(info->areaLastStep(), layer.length() - 1);
    // A result that is not finite keeps the old step. std::clamp requires an upper bound no lower
    // than the lower one, hence the max with 0.
    const int newStep = std::clamp(std::isfinite(raw) ? qor::roundToIntSaturating(raw) : step, 0, std::max(last, 0));
    const int newDistance = qor::roundToIntSaturating(std::hypot(sensor.x, sensor.y));
    if (newStep != step) {
        // The old step gives up its vertex before the new one is written, and a selection on the
        // old step moves along.
        layer.setRange(step, layer[step].asNone());
        if (_page.currentVertex() == step) _page.setCurrentVertex(newStep);
    }
    ReferenceVertexUtility::setRange(layer, ReferenceVertexState::edit, newStep, newDistance, *tolerance, *info);
    if (newStep != step) {
        for (int s = std::min(step, newStep) + 1; s < std::max(step, newStep); ++s) {
            // The line is filled in only if a step strictly between the two has distance 0; a move
            // from 100 to 104 checks 101 to 103. One fill covers the whole span, so the loop ends
            // there.
            if (layer[s].distance == 0) {
                setRangeBetweenOldPointAndNewPoint(layer, step, newStep, newDistance, *tolerance, *info);
                break;
            }
        }
    }
    _page.updateEditLayer(_page.currentLayerId(), layer);
    _page._repaint(true);
}

void ReferenceDataTableLogic::onFocusChanged(bool hasFocus) {
    if (hasFocus) {
        std::puts("Get focus");
        return;
    }
    std::puts("Release focus");
    if (!_snapshot) return;
    const int index = _page.currentLayerId();
    qor::ReferenceLayerRecord layer = _page.layer(EditableObjectType::edit, index);
    if (const auto tolerance = _page.parameter(EditableObjectType::edit, "tolerance")) {
        ReferenceVertexUtility::adjustAllRange(*_page.information(), *tolerance, layer);
    }
    // The order matters: the snapshot goes back while the history is still blocked, so the write
    // after unblocking is a single change from the state before editing. An unchanged layer is not
    // written again. The edited layer must be read before this line, which overwrites it.
    _page.updateEditLayer(index, *_snapshot);
    _page.historyClient().unblock();
    if (!(*_snapshot == layer)) _page.updateEditLayer(index, layer);
    _snapshot.reset();
}

void ReferenceDataTableLogic::setRangeBetweenOldPointAndNewPoint(qor::ReferenceLayerRecord& layer, int a, int b, int c,
                                                                 int tolerance, const qor::VntInformation& information) {
    const int last = information.areaLastStep();
    int d = 0;
    int e = 0;
    // The anchor is sought on the side the vertex moved away from: a move from 100 to 90 searches
    // upwards from 101, a move from 100 to 110 downwards from 99.
    if (b < a) {
        for (int s = a + 1; s <= last && s < layer.length(); ++s) {
            if (layer[s].state == ReferenceVertexState::edit) {
                d = s;
                e = layer[s].distance;
                break;
            }
        }
    } else {
        for (int s = a - 1; s >= 0; --s) {
            if (s < layer.length() && layer[s].state == ReferenceVertexState::edit) {
                d = s;
                e = layer[s].distance;
                break;
            }
        }
    }
    const int total = information.areaTotalSteps();
    const double f = total > 0 ? 2.0 * std::numbers::pi / total : 0.0;
    const int front = information.areaFrontStep();
    // The front step points along the positive y axis and a full turn has total steps: with 1440
    // steps, front + 360 gives π, the negative x axis.
    const auto theta = [f, front](int s) { return std::numbers::pi / 2 + (s - front) * f; };
    const qor::RealPoint n(c * std::cos(theta(b)), c * std::sin(theta(b)));
    const qor::RealPoint anchor(e * std::cos(theta(d)), e * std::sin(theta(d)));
    // The vertical case is split off first because the slope below divides by the difference in x.
    const bool vertical = std::abs(n.x - anchor.x) < 1e-6;
    const bool horizontal = !vertical && std::abs(n.y - anchor.y) < 1e-6;
    if (!vertical && !horizontal) {
        // The anchor's own ray runs along the line: the line gives no usable steps.
        const double k = (n.y - anchor.y) / (n.x - anchor.x);
        if (std::abs(std::tan(theta(d)) - k) < 1e-6) {
            ReferenceVertexUtility::setRange(layer, ReferenceVertexState::edit, b, c, tolerance, information);
            return;
        }
    }
    // Steps filled along a vertical or horizontal line are written as vertices; those along a
    // slanted line are not.
    const auto state = (vertical || horizontal) ? ReferenceVertexState::edit : ReferenceVertexState::none;
    for (int s = std::max(std::min(a, b), 0); s <= std::max(a, b) && s < layer.length(); ++s) {
        std::optional<double> distance;
        // The front ray is parallel to a vertical line and has no single crossing, so the larger y
        // of the two ends is used: 500 and 800 give 800.
        if (s == front && vertical) {
            distance = std::max(qor::roundToIntSaturating(anchor.y), qor::roundToIntSaturating(n.y));
        } else {
            // Where the step's ray meets the line; a ray parallel to it (the sides of a horizontal
            // line, the front of a vertical one) leaves the step as it is.
            distance = referenceTableRayToLine(theta(s), anchor, n);
        }
        if (!distance) continue;
        ReferenceVertexUtility::setRange(layer, state, s, qor::roundToIntSaturating(*distance), tolerance, information);
    }
    // The loop also covers step b, possibly with state none, so the moved vertex is written last
    // to keep its state and exact distance.
    ReferenceVertexUtility::setRange(layer, ReferenceVertexState::edit, b, c, tolerance, information);
}

}  // namespace app
