/*
 * Turns pointer positions into edits of the current layer. A drag runs as dragStart(), any number
 * of dragging() calls, then dragEnd(). Each move is computed afresh from the layer prepared at the
 * start, not from the last result, so that changes do not pile up. The history is blocked in
 * between, which leaves one change to record for the whole drag. removeVertex() works without any
 * drag state.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexDrag.h"

#include <cmath>

#include "Common/Rounding.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "VntLib/Data/Reference/ReferenceRangeUtility.h"
#include "VntLib/Utility/Line.h"
#include "VntLib/Utility/VntLibUtility.h"

namespace app {

namespace {

using qor::ReferenceVertexState;

// The distance is the length of the vector from the origin, rounded: q = (300, 400) gives 500. The
// angle comes from step alone.
void referenceDragSetEditRange(qor::ReferenceLayerRecord& layer, int step, const qor::RealPoint& q, int tolerance,
                               const qor::VntInformation& info) {
    ReferenceVertexUtility::setRange(layer, ReferenceVertexState::edit, step,
                                     qor::roundToIntSaturating(std::hypot(q.x, q.y)), tolerance, info);
}

// Takes the two steps in either order: from 200 to 80 becomes low 80, high 200. A step outside the
// layer makes the call do nothing.
void referenceDragAdjustBetween(qor::ReferenceLayerRecord& layer, int from, int to, int tolerance,
                                const qor::VntInformation& info) {
    if (from < 0 || to < 0 || from >= layer.length() || to >= layer.length()) return;
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    ReferenceVertexUtility::adjustRangeWithoutContext(info, tolerance, layer,
                                                      ReferenceVertexUtility::toPoint(info, layer[low].distance, low),
                                                      ReferenceVertexUtility::toPoint(info, layer[high].distance, high),
                                                      low, high);
}

void referenceDragFinish(ReferencePageNotifier& page) {
    page._repaint(false);
    page.environment().repaintAllPreviews();
}

}  // namespace

// Without a current vertex nothing is saved and _active stays as it was. Otherwise the untouched
// layer is kept for dragEnd(), and a second copy is prepared as the base of every move.
void ReferenceVertexDrag::dragStart(ReferencePageNotifier& page, int markerStep) {
    const auto current = page.currentVertex();
    if (!current) return;
    _startStep = *current;
    _layerAtDragStart = page.layer(EditableObjectType::edit, page.currentLayerId());
    _baseLayer = _layerAtDragStart;
    page.setIsVertexMoving(true);
    if (const auto run = qor::ReferenceRangeUtility::findGroup(_baseLayer, markerStep)) {
        // The end is exclusive: a run over steps 100 to 200 has _groupFirst 100 and _groupEnd 201,
        // so its last step is _groupEnd - 1.
        _groupFirst = run->startIndex;
        _groupEnd = run->endIndex;
        _groupVertexCount = static_cast<int>(run->editedIndices.size());
        _isGroupFirst = _groupFirst == _startStep;
        _isGroupLast = _groupEnd - 1 == _startStep;
        if ((_isGroupFirst || _isGroupLast) && _startStep >= 0 && _startStep < _baseLayer.length()) {
            // A vertex at the edge of its run is taken out of the base beforehand. The only vertex
            // of a run leaves an empty range; with more vertices the step keeps its place through
            // asNone(). An inner vertex stays and is dealt with in _computeReferenceLayer().
            _baseLayer.setRange(_startStep, _groupVertexCount < 2 ? qor::ReferenceRange::empty()
                                                                  : _baseLayer[_startStep].asNone());
        }
    }
    // Intermediate layers must not reach the history; dragEnd() unblocks it again on both of its
    // paths.
    page.historyClient().block();
    _active = true;
}

void ReferenceVertexDrag::dragging(ReferencePageNotifier& page, const qor::RealPoint& position) {
    if (!_active) return;
    if (const auto layer = _computeReferenceLayer(page, position)) {
        page.updateEditLayer(page.currentLayerId(), *layer);
        referenceDragFinish(page);
    }
}

void ReferenceVertexDrag::dragEnd(ReferencePageNotifier& page, const qor::RealPoint& position) {
    if (_active) {
        _active = false;
        const auto layer = _computeReferenceLayer(page, position);
        if (!layer) {
            page.historyClient().unblock();
        } else {
            const int index = page.currentLayerId();
            // Puts the layer from before the drag back while the history is still blocked. The
            // update after unblock() then goes straight from the old layer to the final one,
            // without the steps in between.
            page.updateEditLayer(index, _layerAtDragStart);
            page.historyClient().unblock();
            page.updateEditLayer(index, *layer);
            referenceDragFinish(page);
        }
    }
    page.setIsVertexMoving(false);
}

// Besides the snapped point it returns the step through the reference parameter and makes that
// step the page's current vertex, although the method is const.
qor::RealPoint ReferenceVertexDrag::_roundOffsetIfNecessary(ReferencePageNotifier& page,
                                                            const qor::ReferenceLayerRecord& layer,
                                                            qor::RealPoint p, int& step) const {
    const auto info = page.information();
    const double rho = ReferenceVertexUtility::radPerStep(*info);
    const int front = info->frontStep();
    const int last = info->areaLastStep();
    const double raw = qor::VntLibUtility::fromXY(p, rho, front);
    int s = std::isfinite(raw) ? qor::roundToIntSaturating(raw) : 0;
    const bool before = s < 0;
    const bool after = s > last;
    // With a last step of 1080 a raw step of 1100 becomes 1080 and -5 becomes 0. before and after
    // remember on which side the pointer left the area.
    s = std::clamp(s, 0, std::max(last, 0));
    step = s;
    page.setCurrentVertex(s);
    if (before || after) {
        std::optional<int> e;
        if (before) {
            // Looks for the vertex nearest to the edge that was crossed: upwards from step 1 at
            // the start, downwards from last - 1 at the end. The edge step itself is left out, as
            // the dragged vertex is about to land there.
            for (int j = 1; j < last && j < layer.length(); ++j) {
                if (layer[j].state == ReferenceVertexState::edit) {
                    e = j;
                    break;
                }
            }
        } else {
            for (int j = std::min(last - 1, layer.length() - 1); j >= 1; --j) {
                if (layer[j].state == ReferenceVertexState::edit) {
                    e = j;
                    break;
                }
            }
        }
        if (e) {
            // The new distance is where the line from the pointer to that vertex crosses the ray
            // of the edge step, so the outline keeps its direction up to the border. Without a
            // crossing the pointer's own distance counts.
            const qor::Line toVertex(p.rounded(), ReferenceVertexUtility::toPoint(*info, layer[*e].distance, *e));
            const qor::Line ray({0, 0}, qor::VntLibUtility::toXY(info->maxRange(), s, rho, front).rounded());
            if (const auto crossing = toVertex.getIntersectionPoint(ray)) p = *crossing;
        }
    }
    const double length = std::hypot(p.x, p.y);
    // Limits the distance and keeps the step: with areaMaxRange() 10000, a length of 12000 becomes
    // 10000 on step s.
    if (length > info->areaMaxRange()) {
        p = qor::VntLibUtility::toXY(info->areaMaxRange(), s, rho, front);
    } else if (length < info->minRange()) {
        p = qor::VntLibUtility::toXY(info->minRange(), s, rho, front);
    }
    // Snaps to a whole step and a whole distance: step 50.3 at 1234.6 becomes step 50 at 1235.
    const double snapped = qor::VntLibUtility::fromXY(p, rho, front);
    return qor::VntLibUtility::toXY(qor::roundToIntSaturating(std::hypot(p.x, p.y)),
                                    std::isfinite(snapped) ? qor::roundToIntSaturating(snapped) : s, rho, front);
}

// Returns nothing without a tolerance or when the target step lies beyond the layer. Otherwise
// there are two cases: the vertex has left its run, or it moves within it.
std::optional<qor::ReferenceLayerRecord> ReferenceVertexDrag::_computeReferenceLayer(ReferencePageNotifier& page,
                                                                                    const qor::RealPoint& position) const {
    const auto tolerance = page.parameter(EditableObjectType::edit, "tolerance");
    if (!tolerance) return std::nullopt;
    const auto info = page.information();
    qor::ReferenceLayerRecord r = _baseLayer;
    int b = 0;
    const qor::RealPoint q = _roundOffsetIfNecessary(page, r, position, b);
    if (b >= r.length()) return std::nullopt;

    // Lets the steps between the vertex before and after startStep join, so that startStep stops
    // being a vertex and its run stays whole.
    const auto bridgeOut = [&] {
        const auto& vertices = r.editedIndices();
        const int at = vertices.indexOf(_startStep);
        // Only a vertex with a neighbour on both sides can be bridged; at either end of the list
        // there is nothing to join.
        if (at > 0 && at + 1 < vertices.length()) {
            ReferenceVertexUtility::setNoEmptyRange(r, vertices[at + 1], vertices[at - 1]);
        }
        return qor::ReferenceRangeUtility::findGroup(r, _startStep);
    };

    if (b < _groupFirst || b >= _groupEnd) {
        referenceDragSetEditRange(r, b, q, *tolerance, *info);
        // A run of one vertex has nothing left to reconnect. If the target now belongs to a run
        // with other vertices, only the stretches to its direct neighbours are adjusted.
        if (_groupVertexCount == 1) {
            if (const auto run = qor::ReferenceRangeUtility::findGroup(r, b); run && run->editedIndices.size() >= 2) {
                const auto& vertices = run->editedIndices;
                const auto it = std::find(vertices.begin(), vertices.end(), b);
                if (it != vertices.end()) {
                    if (it != vertices.begin()) referenceDragAdjustBetween(r, *(it - 1), b, *tolerance, *info);
                    if (it + 1 != vertices.end()) referenceDragAdjustBetween(r, b, *(it + 1), *tolerance, *info);
                }
            }
            return r;
        }
        if (b < _groupFirst) {
            // With vertices 100, 150 and 200, dragging 200 to 80 links 80 with 100. Dragging 150
            // to 80 first joins 100 and 200 across the gap and then ties 80 to the front of the
            // run. The branch below mirrors this for the other end.
            if (_isGroupLast) {
                referenceDragAdjustBetween(r, b, _groupFirst, *tolerance, *info);
            } else if (const auto run = bridgeOut(); run && !run->editedIndices.empty()) {
                ReferenceVertexUtility::setNoEmptyRange(r, run->editedIndices.front(), b);
            }
        } else {
            if (_isGroupFirst) {
                referenceDragAdjustBetween(r, _groupEnd - 1, b, *tolerance, *info);
            } else if (const auto run = bridgeOut(); run && !run->editedIndices.empty()) {
                ReferenceVertexUtility::setNoEmptyRange(r, b, run->editedIndices.back());
            }
        }
        ReferenceVertexUtility::adjustAllRange(*info, *tolerance, r);
        return r;
    }

    // Within the run the new distance is written at the old step first, and the range is then
    // moved to the target.
    referenceDragSetEditRange(r, _startStep, q, *tolerance, *info);
    r.moveRange(_startStep, b);
    // After a forward move the current vertex is one below the target: from 100 to 105 it is 104.
    if (b > _startStep) page.setCurrentVertex(b - 1);
    const auto current = page.currentVertex();
    const bool onVertex = current && *current >= _groupFirst && *current < _groupEnd && *current < r.length() &&
                          r[*current].state == ReferenceVertexState::edit;
    // The adjustment pass needs the current vertex to be an edit vertex of the original run;
    // otherwise the moved layer is returned as it is.
    if (!onVertex) return r;
    ReferenceVertexUtility::adjustAllRange(*info, *tolerance, r);
    return r;
}

// Works on a copy that reaches the page only through updateEditLayer(), so an early return leaves
// the page's layer unchanged. Steps outside the layer and steps that are no edit vertex are
// ignored.
void ReferenceVertexDrag::removeVertex(ReferencePageNotifier& page, int step) {
    qor::ReferenceLayerRecord layer = page.layer(EditableObjectType::edit, page.currentLayerId());
    if (step < 0 || step >= layer.length() || layer[step].state != ReferenceVertexState::edit) return;
    if (page.currentVertex() == step) page.setCurrentVertex(std::nullopt);
    const auto run = qor::ReferenceRangeUtility::findGroup(layer, step);
    if (!run || run->editedIndices.empty()) return;
    layer.setRange(step, layer[step].asNone());
    const auto tolerance = page.parameter(EditableObjectType::edit, "tolerance");
    if (!tolerance) return;
    // Runs after the vertex has been taken out, so that the ranges are adjusted to the remaining
    // vertices.
    ReferenceVertexUtility::adjustAllRange(*page.information(), *tolerance, layer);
    page.updateEditLayer(page.currentLayerId(), layer);
    ReferenceVertexUtility::updateCurrentVertexIndexIfNecessary(page);
    page._repaint(true);
    page.environment().repaintAllPreviews();
}

}  // namespace app
