/*
 * Edits a single point of the page's current region. A tap ends in removeVertex or selectVertex,
 * depending on whether its button is set for removal. A drag runs dragStart, dragging and dragEnd
 * in that order: the first fixes the target and keeps the starting region, and the other two do
 * nothing without that target. Each change is made on a clone or a new record and handed to the
 * model with _updateEditRegion, and regionOf reads it back for the next step.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionVertexService.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AreaPoints/CreateRegionVertex.h"
#include "AreaPoints/LayerMeta.h"
#include "AreaPoints/LayerMetaUtility.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/DataTable/DataTableController.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "RegionPath/OffsetExt.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace region_vertex_service_detail {
bool isPolygonal(const qor::RegionRecord& region) {
    return region.type() == qor::RegionType::polygon || region.type() == qor::RegionType::free;
}
// Gives 0 for a record that is not a RegionPolygonRecord, which makes removeVertex return and
// moveVertex add no point.
std::size_t pointCount(const qor::RegionRecord& region) {
    const auto* polygon = region.as<qor::RegionPolygonRecord>();
    return polygon ? polygon->vertexCount() : 0;
}
}  // namespace region_vertex_service_detail

bool RegionVertexService::isDependent(const qor::RegionRecord& region) {
    return qor::isDependentType(region.type());
}

// Reads the layer's edit data afresh on each call, so a drag step sees what the step before it
// stored. Null stands for unset links, no model or an index outside the layer, and callers must
// test for it.
qor::RegionPtr RegionVertexService::regionOf(int area, int layer, int region) const {
    if (!_links || !_links->model) return nullptr;
    const qor::LayerRecord edited = _links->model->editData(area, layer);
    if (region < 0 || region >= edited.length()) return nullptr;
    return edited[region];
}

void RegionVertexService::tapDown(canvas::CanvasContext context, canvas::ButtonKind button) {
    if (isRemoveEnable(button)) {
        removeVertex();
    } else {
        selectVertex(context);
    }
    if (auto* state = AreaEditCanvasLinks::canvasStateOf(context)) state->interactionEnabled().set(false);
}

void RegionVertexService::selectVertex(canvas::CanvasContext context) {
    auto* page = _links ? _links->page() : nullptr;
    if (!page) return;
    // dragStart takes its vertex from the page and not from index(), so this call decides which
    // point a following drag moves.
    page->setCurrentVertex(index());
    if (page->tableController) page->tableController->setTappedIndex(CellPosition{index(), 0});
    _links->repaintArea(false);
    const auto region = regionOf(static_cast<int>(page->currentAreaId()), page->currentLayerId(),
                                 static_cast<int>(page->currentRegionId()));
    if (_links->provider) {
        // The point of a dependent region keeps the plain vertex paint even when selected; a
        // missing region gets the selected paint.
        _model->paint = region && isDependent(*region) ? _links->provider->vertexPaint()
                                                       : _links->provider->selectedVertexPaint();
    }
    if (hitAction) hitAction(context, canvas::ButtonKind::left, *_model);
}

// With 4 points, indexes 0 to 2 can be removed and 3 is refused. A negative index has to be
// refused before the cast, because -1 as std::size_t plus 1 wraps to 0 and would pass the count
// test.
void RegionVertexService::removeVertex() {
    auto* page = _links ? _links->page() : nullptr;
    if (!page) return;
    const int area = static_cast<int>(page->currentAreaId());
    const int layer = page->currentLayerId();
    const int regionId = static_cast<int>(page->currentRegionId());
    const auto region = regionOf(area, layer, regionId);
    if (!region || !region_vertex_service_detail::isPolygonal(*region)) return;
    const auto count = region_vertex_service_detail::pointCount(*region);
    // The trailing point stays.
    if (count == 0 || index() < 0 || static_cast<std::size_t>(index()) + 1 >= count) return;
    page->setCurrentVertex(index());
    auto copy = region->clone();
    copy->modifyVertex(qor::ModifyOperation::remove, index());
    _links->model->_updateEditRegion(area, layer, regionId, copy);
    _links->repaintArea(false);
    _links->repaintPreview(area, layer);
}

void RegionVertexService::dragStart(canvas::CanvasContext, QPointF, QPointF, canvas::ButtonKind button) {
    // A second start during a drag is ignored, so the region kept from the first start is not
    // overwritten.
    if (isRemoveEnable(button) || _drag) return;
    auto* page = _links ? _links->page() : nullptr;
    if (!page) return;
    // Where the drag writes is fixed now: a change of the page's selection during the drag must
    // not send the end of the drag into another region.
    DragTarget target{static_cast<int>(page->currentAreaId()), page->currentLayerId(),
                      static_cast<int>(page->currentRegionId()), static_cast<int>(page->currentVertex())};
    auto region = regionOf(target.area, target.layer, target.region);
    if (!region) return;
    // Called after the checks above, so that an early return leaves no drag edit open without a
    // dragEnd that closes it.
    _links->model->beginDragEdit();
    _regionAtDragStart = std::move(region);
    _drag = target;
}

void RegionVertexService::updateDependentLimit() {
    // Once found, the limit stays the same until dragEnd resets it, so the steps of one drag share
    // one bound.
    if (_model->maxDependentOffset || !_drag) return;
    const int maxRange = _links->information()->areaMaxRange();
    const qor::LayerRecord edited = _links->model->editData(_drag->area, _drag->layer);
    const auto lists = qor::CreateRegionVertex::layer(maxRange, edited, true);
    // The span does not own the point lists, so lists must outlive meta.
    const qor::LayerMeta meta(maxRange, _drag->region, edited,
                              std::span<const std::vector<qor::IntPoint>>(lists));
    if (meta.regionType() && qor::isDependentType(*meta.regionType())) {
        _model->maxDependentOffset = qor::LayerMetaUtility::maxDependentOffset(meta);
    }
}

void RegionVertexService::dragging(canvas::CanvasContext, QPointF localPosition, QPointF, canvas::ButtonKind button) {
    if (isRemoveEnable(button) || !_drag) return;
    // Has to run before moveVertex, which clamps a dependent point with this limit.
    updateDependentLimit();
    if (auto* page = _links->page()) page->setIsVertexMoving(true);
    moveVertex(localPosition);
}

// Needs _drag to be set, which both callers check. It works on the area, layer, region and vertex
// in _drag, whatever the page shows now.
void RegionVertexService::moveVertex(QPointF p) {
    const auto region = regionOf(_drag->area, _drag->layer, _drag->region);
    if (!region) return;
    const int v = _drag->vertex;
    const double m = _links->information()->areaMaxRange();
    qor::MutableRegionPtr r = region->clone();
    if (region_vertex_service_detail::isPolygonal(*r)) {
        const auto count = region_vertex_service_detail::pointCount(*r);
        // With 4 points and vertex 3 the test holds and a point is added. The next step finds 5
        // points, 3 + 1 no longer matches, and so the drag does not add another.
        if (count > 0 && static_cast<std::size_t>(v) + 1 == count) {
            // The trailing point becomes an ordinary point; a new one waits at the origin.
            r->modifyVertex(qor::ModifyOperation::add, 0, qor::IntPoint{-r->shiftY(), r->shiftX()});
        }
    }
    if (const auto* arc = r->as<qor::RegionArcRecord>()) {
        // The shift's axes are turned against the canvas: shiftX 100 and shiftY 50 put the origin
        // at (-50, 100).
        const qor::Offset origin(-static_cast<double>(r->shiftY()), r->shiftX());
        const qor::Offset pointer(p.x(), p.y());
        // Measured from the region's origin and capped at the maximum range: a pointer 700 away
        // with a range of 500 gives 500.
        const double radius = std::min((pointer - origin).distance(), m);
        const double theta = qor::OffsetExt::angle(pointer, origin) * 180 / std::numbers::pi;
        // The end that is not dragged keeps its angle from the drag start: taken from the last
        // step, an end that the pointer has crossed would follow the pointer.
        const auto* startArc = _regionAtDragStart ? _regionAtDragStart->as<qor::RegionArcRecord>() : nullptr;
        const auto* fixed = startArc ? startArc : arc;
        // Vertex 0 is the start and vertex 1 the end; with another index both angles stay and the
        // radius alone changes.
        const double a = v == 0 ? theta : fixed->startAngle();
        const double b = v == 1 ? theta : fixed->endAngle();
        // Ordering the angles keeps start <= end when the ends cross: a start pulled to 70 past a
        // fixed end of 40 gives an arc from 40 to 70.
        r = std::make_shared<qor::RegionArcRecord>(*r, radius, std::min(a, b), std::max(a, b));
    } else {
        const int x = qor::IntPoint::roundCoordinate(std::clamp(p.x(), -m, m));
        const int y = qor::IntPoint::roundCoordinate(std::clamp(p.y(), -m, m));
        qor::IntPoint point{x, y};
        // A dependent point moves along y only, from 0 to the limit. With a limit of 300, y = 450
        // becomes 300 and y = -20 becomes 0; a negative limit also gives 0.
        if (isDependent(*r) && _model->maxDependentOffset) {
            point = {0, std::max(0, std::min(y, *_model->maxDependentOffset))};
        }
        r->modifyVertex(qor::ModifyOperation::replace, v, point);
    }
    _links->model->_updateEditRegion(_drag->area, _drag->layer, _drag->region, r);
    _links->repaintPreview(_drag->area, _drag->layer);
    _links->repaintArea(false);
}

void RegionVertexService::dragEnd(canvas::CanvasContext context, QPointF localPosition, QPointF,
                                  canvas::ButtonKind button) {
    if (isRemoveEnable(button) || !_drag) return;
    // A copy, because _drag is reset before the final region is stored.
    const DragTarget target = *_drag;
    moveVertex(localPosition);
    // Has to be read before the starting region is put back, or the result of the drag would be
    // lost.
    const qor::RegionPtr finalRegion = regionOf(target.area, target.layer, target.region);
    auto& model = *_links->model;
    if (_regionAtDragStart && finalRegion) {
        model._updateEditRegion(target.area, target.layer, target.region, _regionAtDragStart);
    }
    // Called even when the final region is gone, so the edit opened in dragStart is closed in that
    // case too.
    model.endDragEdit();
    _drag.reset();
    if (finalRegion) model._updateEditRegion(target.area, target.layer, target.region, finalRegion);
    // Warns when this drag took the region from the maximum to one point more; a region already
    // above the maximum at the start gives no warning.
    if (_regionAtDragStart && finalRegion &&
        region_vertex_service_detail::pointCount(*_regionAtDragStart) == qor::RegionPolygonRecord::maxPolygonVertices &&
        region_vertex_service_detail::pointCount(*finalRegion) == qor::RegionPolygonRecord::maxPolygonVertices + 1) {
        _links->warn(context, LocaleSettings::instance().currentTranslations().message().areaEdit().addOver30Points());
    }
    auto* page = _links->page();
    if (page) {
        page->moveableRange.reset();
        // The moving flag is still set here if dragging ran, which is why it is cleared last.
        if (page->isVertexMoving() && !page->isInTeachingSetting()) _links->repaintArea(false);
    }
    // The limit was derived from the layer as it stood in this drag, so the next one must work it
    // out again.
    _model->maxDependentOffset.reset();
    if (page) page->setIsVertexMoving(false);
}

}  // namespace app
