/*
 * Moves the origin shift of the current region by means of a handle drawn away from the origin. A
 * left press fixes the target region and computes how far its origin may travel, the drag start
 * saves the layer and blocks the undo history, moves within the limits write a new shift, and the
 * drag end restores the saved layer and applies the final shift with the history open. _target,
 * _savedLayer and _historyBlocked carry this state between the handlers, while the page state
 * holds the limits. The marker's paths are rebuilt when the scale or the origin changes.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DetachVertexService.h"

#include <cmath>
#include <vector>

#include <QPoint>

#include "AreaPoints/RectPoints.h"
#include "Model/CollisionArc.h"
#include "Model/CollisionPoly.h"
#include "Model/CollisionRect.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Utility/PointNumExtension.h"

namespace app {

namespace detach_vertex_detail {

std::vector<QPoint> toQPoints(const std::vector<qor::IntPoint>& points) {
    std::vector<QPoint> out;
    out.reserve(points.size());
    for (const auto& p : points) out.emplace_back(p.x, p.y);
    return out;
}

// The bounding rectangle of the region turned by angle, measured from reference; none for the
// shapes that have none (free and dependent regions).
std::optional<canvas::CollisionRectangle> collisionArea(const qor::RegionRecord& region, QPoint reference,
                                                        double angle) {
    // The arc is built from its angles, its radius and the turn alone, without the reference
    // point. A record that does not match its type tag gives none as well.
    switch (region.type()) {
    case qor::RegionType::polygon:
        if (const auto* polygon = region.as<qor::RegionPolygonRecord>()) {
            return canvas::CollisionPoly(toQPoints(polygon->vertices()), reference, angle).compete();
        }
        return std::nullopt;
    case qor::RegionType::rectangle:
        if (const auto* rect = region.as<qor::RegionRectRecord>()) {
            return canvas::CollisionRect(toQPoints(qor::RectPoints::get(*rect)), reference, angle).compete();
        }
        return std::nullopt;
    case qor::RegionType::arc:
        if (const auto* arc = region.as<qor::RegionArcRecord>()) {
            return canvas::CollisionArc(arc->startAngle(), arc->endAngle(), arc->radius(), angle).compete();
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

bool holdsFreeRegion(const qor::LayerRecord& layer) {
    for (int i = 0; i < layer.length(); ++i) {
        if (layer[i] && layer[i]->type() == qor::RegionType::free) return true;
    }
    return false;
}

// Truncation towards zero into the int range (NaN gives 0).
int truncated(double value) {
    // Converting a double outside the int range is undefined behaviour, hence the limits: 12.9
    // gives 12, -12.9 gives -12 and 3e9 gives 2147483647. Infinity gives 0 like NaN, not a limit.
    if (!std::isfinite(value)) return 0;
    const double t = std::trunc(value);
    if (t >= 2147483647.0) return 2147483647;
    if (t <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(t);
}

}  // namespace detach_vertex_detail

using namespace detach_vertex_detail;

// _environment is declared before _lastMove and so is initialised first; the clock is read from
// the member because the parameter has been moved from by then.
DetachVertexService::DetachVertexService(std::shared_ptr<DetachModel> model, CanvasEditEnvironment environment)
    : AbstViewItemService(true, false, false, true),
      _model(std::move(model)),
      _environment(std::move(environment)),
      _lastMove(_environment.now()) {}

DetachVertexService::~DetachVertexService() {
    // A service dropped in the middle of a drag never leaves the history blocked.
    if (_historyBlocked && _environment.model) _environment.model->unblockHistory();
}

void DetachVertexService::rebuildGeometry() {
    const double z = _environment.zoom();
    const double s = _environment.rangeScale();
    const double p = _environment.pixelsPerMillimetre();
    // Canvas y points down, so the local y is negated: with the origin at (100, 500) and a range
    // scale of 1, the line runs from (100, -500) to the handle at (100, 1500).
    const QPointF o(_model->position().x(), -_model->position().y());
    const QPointF h = _model->handleCentre(kHandleDistance * s);
    QPainterPath line;
    line.moveTo(o);
    line.lineTo(h);
    QPainterPath handle;
    handle.setFillRule(Qt::WindingFill);
    const double radius = z > 0 ? kHandleSize * s / z / 2 : 0;
    handle.addEllipse(h, radius, radius);
    QPainterPath hit;
    hit.setFillRule(Qt::WindingFill);
    // Dividing by zoom and pixels per millimetre cancels the scaling on the screen: at zoom 0.5
    // and 0.02 pixels per millimetre the radius is 2400 mm, which is 24 pixels. A factor of zero
    // gives radius 0 instead of a division by zero.
    const double hitRadius = z > 0 && p > 0 ? kHitPixels / (z * p) / 2 : 0;
    hit.addEllipse(h, hitRadius, hitRadius);
    _model->rawLinePath = line;
    _model->rawDetachPath = handle;
    _model->rawDetachPathForTap = hit;
    _model->dirty = true;
}

void DetachVertexService::updateScale(canvas::CanvasContext) { rebuildGeometry(); }

void DetachVertexService::updateIfNecessary(canvas::CanvasContext) {
    if (!_environment.model || !_environment.model->services() || !_environment.canvasState) return;
    const auto& page = _environment.model->services()->pageState();
    const auto layer = _environment.model->editData(static_cast<int>(page.currentAreaId()), page.currentLayerId());
    // The marker follows the region index of the canvas state, whereas currentTarget() takes the
    // one of the page state.
    const int index = _environment.canvasState->currentRegionId();
    if (index < 0 || index >= layer.length() || !layer[index]) return;
    const qor::IntPoint origin = layer[index]->shiftOrigin();
    const QPointF p(origin.x, origin.y);
    if (p == _model->position()) return;
    _model->setPosition(p);
    rebuildGeometry();
}

canvas::AbstViewItemService::Ptr DetachVertexService::findTap(QPointF canvasPosition, canvas::ButtonKind) {
    return _model->rawDetachPathForTap.contains(canvasPosition) ? shared_from_this() : nullptr;
}

std::optional<DetachVertexService::Target> DetachVertexService::currentTarget() const {
    if (!_environment.model || !_environment.model->services()) return std::nullopt;
    auto& services = *_environment.model->services();
    const auto& page = services.pageState();
    Target t;
    t.area = static_cast<int>(page.currentAreaId());
    t.layer = page.currentLayerId();
    t.region = static_cast<int>(page.currentRegionId());
    const auto layer = _environment.model->editData(t.area, t.layer);
    if (t.region < 0 || t.region >= layer.length() || !layer[t.region]) return std::nullopt;
    const int layers = std::max(1, services.information()->_getValue<int>("number_of_layers", 1));
    t.slot = t.area * layers + t.layer;
    return t;
}

void DetachVertexService::tapDown(canvas::CanvasContext, canvas::ButtonKind button) {
    const auto target = currentTarget();
    if (!target) return;
    if (button == canvas::ButtonKind::right) {
        pressRight(*target);
    } else {
        pressLeft(*target);
    }
}

void DetachVertexService::pressRight(const Target& target) {
    _environment.model->updateEditRegionShift(target.area, target.layer, target.region, 0, 0);
    repaintAfterMove(target);
}

// Works in the frame turned by minus the preview rotation. Box edges count from the origin, so
// adding the turned origin gives their position, and each limit is the distance left to the area's
// edge. With a maximum range of 30000, an origin y of 500 and a box from -1000 to 1000, the edges
// lie at -500 and 1500, so the origin may travel between -29500 and 28500 in y.
void DetachVertexService::pressLeft(const Target& target) {
    auto& page = _environment.model->services()->pageState();
    const auto layer = _environment.model->editData(target.area, target.layer);
    const qor::RegionPtr region = layer[target.region];
    const double theta = _environment.canvasState ? _environment.canvasState->previewRotation() : 0.0;
    const qor::IntPoint origin = region->shiftOrigin();
    const qor::RealPoint turned = qor::PointNumExtension::rotateRad(qor::RealPoint(origin), -theta);
    const qor::IntPoint reference = qor::IntPoint::rounded(turned.x, turned.y);
    const auto box = collisionArea(*region, QPoint(reference.x, reference.y), -theta);
    // Dropped before the box is tested: a shape without a box leaves no target, and dragging()
    // then ignores the drag.
    _target.reset();
    _savedLayer.reset();
    if (!box) {
        page.moveableRange.reset();
        return;
    }
    const double a = _environment.model->areaMaxRange();
    const double top = box->top + turned.y;
    const double bottom = box->bottom + turned.y;
    const double left = box->left + turned.x;
    const double right = box->right + turned.x;
    MoveableRange range;
    range.referenceX = turned.x;
    range.referenceY = turned.y;
    range.maxDy = a - top;
    range.minDy = -a - bottom;
    range.minDx = -a - left;
    range.maxDx = a - right;
    range.angle = -theta;
    page.moveableRange = range;
    _target = target;
    if (_environment.canvasState) _environment.canvasState->interactionEnabled().set(false);
}

void DetachVertexService::tapUp(canvas::CanvasContext, canvas::ButtonKind) { endPress(); }

// Unblocks only what dragStart() blocked, so a second call does not unblock twice. It also drops
// the saved layer, which dragEnd() needs: a tapUp() that comes before dragEnd() sends the latter
// down its early return.
void DetachVertexService::endPress() {
    if (_environment.model && _environment.model->services()) {
        _environment.model->services()->pageState().setIsRegionMoving(false);
    }
    if (_historyBlocked && _environment.model) _environment.model->unblockHistory();
    _historyBlocked = false;
    _savedLayer.reset();
}

void DetachVertexService::dragStart(canvas::CanvasContext, QPointF, QPointF, canvas::ButtonKind button) {
    if (button != canvas::ButtonKind::left || !_environment.model || !_environment.model->services()) return;
    auto& page = _environment.model->services()->pageState();
    page.setIsRegionMoving(true);
    _lastMove = _environment.now();
    // The history is blocked only once the handle really moves: a press that ends without a
    // tap-up (too short) then leaves nothing blocked.
    if (!_target || !page.moveableRange) return;
    // Has to be taken before the first move, since dragEnd() puts this layer back.
    _savedLayer = _environment.model->editData(_target->area, _target->layer).clone();
    if (!_historyBlocked) {
        _environment.model->blockHistory();
        _historyBlocked = true;
    }
}

void DetachVertexService::dragging(canvas::CanvasContext, QPointF local, QPointF, canvas::ButtonKind button) {
    if (button != canvas::ButtonKind::left || !_target || !_environment.model) return;
    const auto layer = _environment.model->editData(_target->area, _target->layer);
    const auto now = _environment.now();
    // _lastMove advances only when a move gets through: after a start at 0 ms, pointer events at
    // 10, 20 and 30 ms are dropped and one at 40 ms passes. dragEnd() calls move() directly, so
    // the final position is not held back.
    if (holdsFreeRegion(layer) && now - _lastMove < kFreeRegionMoveInterval) return;
    _lastMove = now;
    move(*_target, local);
}

void DetachVertexService::dragEnd(canvas::CanvasContext, QPointF local, QPointF, canvas::ButtonKind button) {
    if (button != canvas::ButtonKind::left || !_environment.model || !_environment.model->services()) return;
    auto& page = _environment.model->services()->pageState();
    if (!page.isRegionMoving() || !_savedLayer || !_target) {
        page.setIsRegionMoving(false);
        endPress();
        _target.reset();
        return;
    }
    const Target target = *_target;
    // Back to the layer of the drag start without a record, then the final layer as one step.
    _environment.model->_updateEditLayer(target.area, target.layer, *_savedLayer, false);
    // Comes after the restore and before move(), so that the final shift is the update made with
    // the history open. If the release point is out of range, move() writes nothing and the
    // restored layer stands.
    if (_historyBlocked) _environment.model->unblockHistory();
    _historyBlocked = false;
    _savedLayer.reset();
    move(target, local);
    page.moveableRange.reset();
    page.setIsRegionMoving(false);
    if (_environment.canvasState) _environment.canvasState->interactionEnabled().set(true);
    _target.reset();
}

void DetachVertexService::move(const Target& target, QPointF q) {
    auto& services = *_environment.model->services();
    const auto& range = services.pageState().moveableRange;
    if (!range) return;
    const double s = _environment.rangeScale();
    // The origin lands where the handle's distance puts it ahead of the pointer; the limits
    // apply to that origin in the frame shown on the screen.
    const qor::RealPoint origin(q.x(), q.y() + kHandleDistance * s);
    const qor::RealPoint turned = qor::PointNumExtension::rotateRad(origin, range->angle);
    // A point outside the limits is refused as a whole, not pulled back to the edge.
    if (!range->isValid(turned.x, turned.y)) return;
    // The shift's x runs to the front and its y to the left, unlike the local axes: a handle at
    // (300, 1000) with range scale 1 puts the origin at (300, 3000) and gives the shift (3000,
    // -300).
    const int shiftX = truncated(q.y() + kHandleDistance * s);
    const int shiftY = truncated(-q.x());
    _environment.model->updateEditRegionShift(target.area, target.layer, target.region, shiftX, shiftY);
    repaintAfterMove(target);
}

// Uses the slot stored in the target, so during a drag the preview repainted is the one of the
// layer that was pressed.
void DetachVertexService::repaintAfterMove(const Target& target) {
    auto& services = *_environment.model->services();
    services.repaintArea(true);
    services.repaintPreview(target.slot);
}

}  // namespace app
