/*
 * Produces the list of view items for the area editor on one canvas and keeps them current between
 * repaints. Each generateObjects call reads the page, the layer and the canvas state, compares
 * them with the values remembered from the previous call, and then either rebuilds everything,
 * updates only what a vertex drag changes, or just recolours vertices. Paths are computed first
 * into one list per layer, from which the current region's view, its outline and the group of the
 * other regions are fed. The teaching corners are kept here too and replace the region's items
 * while teaching is in progress.
 */
#include "Page/Main/ContentView/MeasurementCanvas/EditorViewItemGenerator.h"

#include <algorithm>

#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/DrawablePath.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MeasurementCanvas/PainterUtility.h"
#include "Page/Main/ContentView/MeasurementCanvas/RegionVertexOnCartesian.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/EditorMergedRegionGroupService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/EditorSelectRegionService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/HitTestRegionService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MergedRegionView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PassiveRegionService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionEdgeView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionVertexGroupService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionVertexService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/TeachingRegionView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/TeachingVertexGroupService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/TeachingVertexService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/VertexGroupView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/VertexView.h"

namespace app {

namespace editor_view_item_generator_detail {
// Compared exactly, without a tolerance, so even the smallest move of an origin counts as a change
// and leads to a full rebuild.
bool samePoint(const qor::Offset& a, const qor::Offset& b) { return a.dx == b.dx && a.dy == b.dy; }
}  // namespace editor_view_item_generator_detail

using editor_view_item_generator_detail::samePoint;

// Creates the objects with empty paths and no members, so that the later steps can update them in
// place; the first full rebuild fills them. The direction guide is not made here because its hook
// needs the region's shift, which is known only once a layer has been read.
EditorViewItemGenerator::EditorViewItemGenerator(std::shared_ptr<canvas::CanvasStateNotifier> canvasState,
                                                 std::shared_ptr<const AreaEditCanvasLinks> links,
                                                 EditorObjectHooks hooks)
    : _canvasState(std::move(canvasState)), _links(std::move(links)), _hooks(std::move(hooks)) {
    const canvas::CanvasPaint none;
    _merge = std::make_shared<EditorMergedRegionGroupService>(RegionGroupService::Members{});
    _objects[AreaObjectKind::merge] = std::make_shared<MergedRegionView>(_merge);

    _regionModel = std::make_shared<RegionModel>(QPainterPath(), none, none);
    // Held weakly so that the tap callback does not keep the group alive; once the group is gone,
    // a tap finds no region.
    std::weak_ptr<EditorMergedRegionGroupService> weakMerge = _merge;
    auto tapped = [weakMerge](QPointF p, canvas::ButtonKind b) -> std::optional<int> {
        auto merge = weakMerge.lock();
        return merge ? merge->tappedRegionId(p, b) : std::nullopt;
    };
    _objects[AreaObjectKind::region] =
        std::make_shared<RegionView>(std::make_shared<EditorSelectRegionService>(_regionModel, tapped, 0), none);

    if (_hooks.makeDeleteVertexArea) {
        if (auto band = _hooks.makeDeleteVertexArea()) _objects[AreaObjectKind::deleteVertexArea] = band;
    }
    if (_hooks.makeDetachVertex) {
        if (auto detach = _hooks.makeDetachVertex()) _objects[AreaObjectKind::detachVertex] = detach;
    }

    _vertices = std::make_shared<RegionVertexGroupService>(AbstVertexGroupService::Members{});
    _objects[AreaObjectKind::vertices] = std::make_shared<VertexGroupView>(_vertices);

    const canvas::CanvasPaint vertexPaint = _links && _links->provider ? _links->provider->vertexPaint() : none;
    // Index 0 and size 0 are only a start: recomputeRegionVertexGroup replaces this model with a
    // sized one or hides the view.
    auto selectedModel = std::make_shared<VertexModel>(0, VertexShape::circle, 0, 0, qor::Offset(), vertexPaint);
    auto selectedService = std::make_shared<RegionVertexService>(selectedModel, _links);
    _selectedVertex = std::make_shared<VertexView>(selectedService);
    _objects[AreaObjectKind::selectedVertex] = _selectedVertex;

    const auto* provider = _links ? _links->provider.get() : nullptr;
    _teachingModel = std::make_shared<RegionModel>(QPainterPath(), provider ? provider->teachingRegionFillPaint() : none,
                                                   provider ? provider->teachingRegionEdgePaint() : none);
    _objects[AreaObjectKind::teaching] = std::make_shared<TeachingRegionView>(
        std::make_shared<PassiveRegionService>(_teachingModel, PassiveRegionService::Role::teaching));

    _teachingVertices = std::make_shared<TeachingVertexGroupService>(AbstVertexGroupService::Members{});
    _objects[AreaObjectKind::teachingVertices] = std::make_shared<VertexGroupView>(_teachingVertices);

    _edgeModel = std::make_shared<RegionModel>(QPainterPath(), none,
                                               provider ? provider->currentRegionOutlinePaint() : none);
    _objects[AreaObjectKind::selectedAreaEdge] = std::make_shared<RegionEdgeView>(
        std::make_shared<PassiveRegionService>(_edgeModel, PassiveRegionService::Role::editorSelectRegionEdge));
}

// Gives each canvas a generator of its own. A canvas that already has one is skipped, so a
// repeated call keeps the installed generators with their teaching corners and cached paths.
void EditorViewItemGenerator::installOn(MultiMeasurementCanvasController& canvases,
                                        std::shared_ptr<const AreaEditCanvasLinks> links,
                                        const HooksFactory& hooks) {
    const bool editorShown = canvases.environment().viewMode() == ViewMode::areaEditor;
    for (int i = 0; i < canvases.canvasCount(); ++i) {
        auto* area = canvases.areaPaintControllerOf(i);
        if (!area || std::dynamic_pointer_cast<EditorViewItemGenerator>(area->generatorOf(ViewMode::areaEditor))) {
            continue;
        }
        const auto& canvas = canvases.canvases()[static_cast<std::size_t>(i)];
        // This closure ends up in the generator that the canvas's paint controller holds, so a
        // strong pointer would let the canvas keep itself alive. After the canvas is gone the
        // scale reads 1.0.
        std::weak_ptr<canvas::MeasurementCanvasController> weakCanvas = canvas;
        std::function<double()> pixelsPerMm = [weakCanvas] {
            const auto c = weakCanvas.lock();
            return c ? c->areaPaintController()->pixelsPerMm() : 1.0;
        };
        auto generator = std::make_shared<EditorViewItemGenerator>(
            canvas->canvasState(), links, hooks ? hooks(canvas->canvasState(), pixelsPerMm) : EditorObjectHooks{});
        area->setGenerator(ViewMode::areaEditor, generator);
        // The controller holds both the generator and this setter. With a weak pointer the setter
        // does not prolong the life of a generator that has been replaced, and then does nothing.
        std::weak_ptr<EditorViewItemGenerator> weak = generator;
        area->teachingAreaVertexSetter = [weak](int index, QPointF corner) {
            if (auto g = weak.lock()) g->setTeachingCorner(index, corner);
        };
        // With the editor already on screen the new generator has to be made current here. The old
        // one is read before the switch because mount decides by the kind of its predecessor, and
        // the forced request then draws the new content.
        if (editorShown) {
            auto previous = area->currentGenerator();
            area->setCurrentGenerator(generator);
            generator->mount(previous.get());
            area->request(true);
        }
    }
}

// Gives nullptr for a kind that was not made, for example when its hook is unset; callers leave
// such objects out.
std::shared_ptr<canvas::AbstViewItem> EditorViewItemGenerator::object(AreaObjectKind kind) const {
    const auto it = _objects.find(kind);
    return it == _objects.end() ? nullptr : it->second;
}

// Coming from a generator of another kind, the emptied path list makes the next generateObjects
// take the full rebuild through its _clipped.empty() test. Coming from an editor generator, the
// cached paths stay.
void EditorViewItemGenerator::mount(canvas::ViewItemGenerator* previous) {
    if (dynamic_cast<EditorViewItemGenerator*>(previous)) return;
    _clipped.clear();
}

void EditorViewItemGenerator::onChangedRotate() {
    for (const auto& [kind, view] : _objects) {
        if (auto service = view->service()) service->onChangedRotate();
    }
}

// Only stores the corner, and drops an index outside the array. The teaching polygon and its
// markers take the new position at the next generateObjects that rebuilds or updates them.
void EditorViewItemGenerator::setTeachingCorner(int index, QPointF corner) {
    if (index < 0 || index >= static_cast<int>(_teachingCorners.size())) return;
    _teachingCorners[static_cast<std::size_t>(index)] = qor::Offset(corner.x(), corner.y());
}

bool EditorViewItemGenerator::teachingShown() const {
    const auto* page = _links ? _links->page() : nullptr;
    return page && page->isTeachingInProgress();
}

// This comes from the canvas's own state. The page's currentRegionId is a separate value, used for
// change detection and for the edit mode.
int EditorViewItemGenerator::currentCanvasRegion() const { return _canvasState->currentRegionId(); }

// Works in a fixed order: read the inputs, note what changed since the last call, update the
// objects as little as those changes allow, then list the views for teaching or for editing. The
// early returns give an empty list and leave the remembered values untouched, so a change made in
// the meantime is still noticed by the next call that gets through.
canvas::ViewItems EditorViewItemGenerator::generateObjects(canvas::CanvasContext context, bool force) {
    auto* page = _links ? _links->page() : nullptr;
    if (!visible || !page || !_links->model) return {};
    const QPointF centre = _links->canvases ? _links->canvases->canvasCenter(_links->canvases->displayedLayerId())
                                            : _canvasState->center();
    // QPointF::isNull is true when both coordinates are 0, so a canvas whose centre is (0, 0)
    // draws nothing.
    if (centre.isNull()) return {};
    const auto info = _links->information();
    const int maxRange = info->maxRange();
    // The smaller centre coordinate divided by the range: a centre of (400, 300) and a range of
    // 30000 give 0.01. A range below 1 gives 1 and so avoids a division by zero.
    _mmPerPx = maxRange < 1 ? 1 : std::min(centre.x(), centre.y()) / maxRange;
    _detectable = DrawablePath::maxArea(*info);
    _canvasState->detectableAreaPath = _detectable;
    _maxOutputs = info->maxOutputs();

    const int area = static_cast<int>(page->currentAreaId());
    const int layerId = page->currentLayerId();
    // Must be taken before _layer is replaced on the next line, or the comparison below would set
    // the new layer against itself.
    const std::vector<qor::RegionPtr> drawnRegions = _layer.readOnlyRegions();
    _layer = _links->model->editData(area, layerId);
    // Regions other than those last drawn, outside a drag (its end, undo, redo, an edit with an
    // unforced repaint): drawn anew as a forced repaint draws them, never left as they were.
    const bool regionsChanged = _layer.readOnlyRegions() != drawnRegions;
    const bool isEditor = _links->canvases && _links->canvases->environment().viewMode() == ViewMode::areaEditor;
    const RegionVertexOnCartesian cartesian(_layer, isEditor, info->areaMaxRange());
    _points = cartesian.vertices();
    _shifts = cartesian.shifts();
    const int a = currentCanvasRegion();
    const bool aValid = a >= 0 && a < static_cast<int>(_points.size());

    // The shift is remembered only for a valid region. With none selected the last one stays, and
    // picking a region with that same origin does not count as a shift change.
    bool shiftChanged = false;
    if (aValid && !samePoint(_shifts[static_cast<std::size_t>(a)], _lastShift)) {
        _lastShift = _shifts[static_cast<std::size_t>(a)];
        shiftChanged = true;
    }
    const std::optional<std::int64_t> vertex = page->currentVertex();
    // Each flag is worked out before its remembered value is overwritten. These comparisons run
    // even when an earlier one already calls for a rebuild; otherwise a stale value would cause a
    // second rebuild on the next call.
    const bool vertexChanged = vertex != _lastVertex;
    _lastVertex = vertex;
    const std::size_t pointCount = aValid ? _points[static_cast<std::size_t>(a)].size() : 0;
    // The light update only moves existing markers. When a polygon goes from 5 to 6 points, the 5
    // services no longer match and a full rebuild has to make new ones.
    const bool countChanged = _vertices->services().size() != pointCount;
    const bool regionChanged = page->currentRegionId() != _lastRegion;
    _lastRegion = page->currentRegionId();
    const bool layerChanged = page->currentLayerIdValue() != _lastLayer;
    _lastLayer = page->currentLayerIdValue();
    const bool areaChanged = page->currentAreaId() != _lastArea;
    _lastArea = page->currentAreaId();
    const bool deleteChanged = page->inDeleteRangeVertices != _lastDeleteSetValue;
    if (deleteChanged) _lastDeleteSetValue = page->inDeleteRangeVertices;
    const bool rotationChanged = _canvasState->rotation() != _lastRotation;
    _lastRotation = _canvasState->rotation();

    const double zoom = _canvasState->scale();
    // An empty _clipped stands for the first call or a fresh mount. Changed regions alone do not
    // lead here while a vertex is moving: the drag then takes the lighter branch below, which
    // keeps the vertex services that are in use instead of replacing them.
    if (areaChanged || layerChanged || regionChanged || shiftChanged || rotationChanged || force || countChanged ||
        _clipped.empty() || (regionsChanged && !page->isVertexMoving())) {
        recomputeAll(zoom);
    } else if (vertexChanged || page->isVertexMoving()) {
        // During teaching only the polygon and the marker of the current corner follow the drag;
        // the region paths are not computed again. A negative vertex index means that no marker
        // moves.
        if (teachingShown()) {
            _teachingModel->setRawPath(DrawablePath::teachingArea(
                {QPointF(_teachingCorners[0].dx, _teachingCorners[0].dy), QPointF(_teachingCorners[1].dx, _teachingCorners[1].dy),
                 QPointF(_teachingCorners[2].dx, _teachingCorners[2].dy), QPointF(_teachingCorners[3].dx, _teachingCorners[3].dy)}));
            const auto v = page->currentVertex();
            if (v >= 0 && v < static_cast<std::int64_t>(_teachingVertices->services().size())) {
                (*_teachingVertices)[static_cast<std::size_t>(v)]->model()->setPosition(
                    _teachingCorners[static_cast<std::size_t>(v)]);
            }
        } else {
            // The paths come first because recomputeRegion reads them.
            recomputeDrawPath();
            recomputeRegion(zoom);
            if (aValid) {
                _regionModel->setRawPath(_clipped[static_cast<std::size_t>(a)]);
                // recomputeRegion does not touch the outline model, so without this line the
                // outline would lag behind the dragged region.
                _edgeModel->setRawPath(_clipped[static_cast<std::size_t>(a)]);
            }
            updateRegionVertices();
        }
    } else if (deleteChanged) {
        // The set of vertices to delete affects colours only, so neither paths nor markers are
        // rebuilt.
        updateDeleteColours();
    }
    // Runs on each pass and after the branches above, because a full rebuild may just have made a
    // new rubber band that has not been given its button yet.
    updateModeDependents();
    _teachingVertices->setIsEnable(page->isInTeachingSetting());

    // While teaching, the region, its outline, the rubber band, the detach marker and the region's
    // vertices are left out of the list. The objects themselves stay in _objects and return once
    // teaching ends.
    static const AreaObjectKind teachingOrder[] = {AreaObjectKind::merge, AreaObjectKind::teaching,
                                                   AreaObjectKind::directionGuide, AreaObjectKind::teachingVertices};
    static const AreaObjectKind editingOrder[] = {
        AreaObjectKind::merge,          AreaObjectKind::region,           AreaObjectKind::directionGuide,
        AreaObjectKind::selectedAreaEdge, AreaObjectKind::deleteVertexArea, AreaObjectKind::detachVertex,
        AreaObjectKind::vertices,       AreaObjectKind::selectedVertex};
    canvas::ViewItems items;
    const bool teaching = teachingShown();
    const auto add = [&](AreaObjectKind kind) {
        // A kind without an object, such as a guide whose hook is unset, is skipped so that the
        // list holds no null views.
        if (auto view = object(kind)) items.push_back(view);
    };
    if (teaching) {
        for (const auto kind : teachingOrder) add(kind);
    } else {
        for (const auto kind : editingOrder) add(kind);
    }
    (void)context;
    return items;
}

// Each region is drawn as the field it gives the sensor: the ranges that writing computes.
void EditorViewItemGenerator::recomputeDrawPath() {
    const auto info = _links->information();
    // Both lists are filled in step, so index i means the same region in each; recomputeRegion
    // relies on that.
    _clipped.clear();
    _sources.clear();
    for (const LayerFieldCache::Field& field : _fields.fields(*info, _layer)) {
        _clipped.push_back(field.path());
        _sources.push_back(field.source());
    }
}

// Splits the layer in two: the regions other than this canvas's current one become hit-testable
// members of the merge group, and the current one gets a view of its own. Needs the lists from
// recomputeDrawPath.
void EditorViewItemGenerator::recomputeRegion(double zoom) {
    const int a = currentCanvasRegion();
    auto* page = _links->page();
    RegionGroupService::Members members;
    for (std::size_t i = 0; i < _clipped.size(); ++i) {
        // The region's own index is passed on, not its place in the group: with region 1 of three
        // current, the two members carry 0 and 2.
        const int index = static_cast<int>(i);
        if (index == a) continue;
        // Without a provider the edge takes the same paint as the fill.
        const canvas::CanvasPaint edge =
            _links->provider ? PainterUtility::regionEdgePaint(*_links->provider, _maxOutputs, index, zoom)
                             : PainterUtility::regionPaint(_maxOutputs, index);
        auto model = std::make_shared<RegionModel>(_clipped[i], PainterUtility::regionPaint(_maxOutputs, index), edge,
                                                   i < _sources.size() ? _sources[i] : nullptr);
        members.push_back(std::make_shared<HitTestRegionService>(model, index, _links->canvases, page, _links->provider,
                                                                 _maxOutputs));
    }
    _merge->updateServices(std::move(members));
    const bool teaching = teachingShown();
    // While teaching, a tap must not reach the other regions, so the whole group stops taking
    // taps.
    _merge->tapEnabled = !teaching;
    if (teaching) {
        std::vector<QPointF> corners;
        for (const auto& c : _teachingCorners) corners.emplace_back(c.dx, c.dy);
        _teachingModel->setRawPath(DrawablePath::teachingArea(corners));
        _teachingVertices->tapEnabled = page->isInTeachingSetting();
        // The current region's view is not listed while teaching, so it needs no update here.
        return;
    }
    if (a < 0 || a >= static_cast<int>(_clipped.size())) return;
    std::weak_ptr<EditorMergedRegionGroupService> weakMerge = _merge;
    auto tapped = [weakMerge](QPointF p, canvas::ButtonKind b) -> std::optional<int> {
        auto merge = weakMerge.lock();
        return merge ? merge->tappedRegionId(p, b) : std::nullopt;
    };
    // The model is reused, while the service and the view are made anew below because the region
    // index and the selection paint are handed to their constructors.
    _regionModel->setRawPath(_clipped[static_cast<std::size_t>(a)]);
    _regionModel->fillPaint = PainterUtility::regionPaint(_maxOutputs, a);
    if (_links->provider) _regionModel->edgePaint = PainterUtility::regionEdgePaint(*_links->provider, _maxOutputs, a, zoom);
    auto service = std::make_shared<EditorSelectRegionService>(_regionModel, tapped, a);
    // Captures its own copy of the links pointer instead of this, so the callback does not depend
    // on the generator's lifetime.
    std::function<bool()> moving = [links = _links] {
        const auto* p = links->page();
        return p && p->isRegionMoving();
    };
    _objects[AreaObjectKind::region] = std::make_shared<RegionView>(
        service, PainterUtility::selectedRegionPaint(_maxOutputs, a), moving,
        _links->provider ? _links->provider->moveShadowPaint() : canvas::CanvasPaint{});
}

// Brings every object in line with the current layer and selection. It expects generateObjects to
// have set _layer, _points and _shifts beforehand, and it computes the paths first because the
// region, the group and the outline all read them.
void EditorViewItemGenerator::recomputeAll(double zoom) {
    ++_fullRebuilds;
    recomputeDrawPath();
    recomputeRegion(zoom);
    const int a = currentCanvasRegion();
    const bool aValid = a >= 0 && a < static_cast<int>(_clipped.size());
    // Without a valid region the guide and the detach marker are placed with a default offset.
    const qor::Offset shift = aValid ? _shifts[static_cast<std::size_t>(a)] : qor::Offset();
    // The guide is made once, at the first full rebuild, since only here is a shift at hand; later
    // rebuilds just move it.
    if (auto guide = object(AreaObjectKind::directionGuide)) {
        if (_hooks.placeDirectionGuide) _hooks.placeDirectionGuide(*guide, shift);
    } else if (_hooks.makeDirectionGuide) {
        if (auto made = _hooks.makeDirectionGuide(shift)) _objects[AreaObjectKind::directionGuide] = made;
    }
    // The empty path clears the outline of a region that is no longer selected.
    _edgeModel->setRawPath(aValid ? _clipped[static_cast<std::size_t>(a)] : QPainterPath());
    const qor::RegionPtr region = aValid && a < _layer.length() ? _layer[a] : nullptr;
    const bool dependent = region && RegionVertexService::isDependent(*region);
    if (auto detach = object(AreaObjectKind::detachVertex)) {
        const bool supported = _links->information()->supportsDetached();
        // The marker is shown only if the sensor supports detached regions, the region does not
        // depend on another and no teaching is in progress.
        const bool shown = supported && !dependent && !teachingShown();
        if (_hooks.placeDetach) _hooks.placeDetach(*detach, shown, shift);
    }
    // A negative zoom leaves the markers as they are; a zoom of 0 passes and is treated as 1 by
    // both functions.
    if (zoom >= 0) {
        recomputeRegionVertexGroup(zoom);
        recomputeTeachingVertexGroup(zoom);
    }
    if (_hooks.makeDeleteVertexArea) {
        if (auto band = _hooks.makeDeleteVertexArea()) _objects[AreaObjectKind::deleteVertexArea] = band;
    }
}

// Replaces the markers of the current region's vertices, then sets up the separate marker for the
// selected one. With no valid region the group becomes empty and the selected marker is hidden.
void EditorViewItemGenerator::recomputeRegionVertexGroup(double zoom) {
    const int a = currentCanvasRegion();
    const double z = zoom > 0 ? zoom : 1;
    const double scale = _links->maxRangeScale();
    // Dividing by the zoom keeps a marker the same size on screen: at zoom 2 it is made half as
    // large, and the canvas scale doubles it again. The range factor then adapts it to the sensor.
    const double drawSize = AreaEditCanvasLinks::kVertexDrawSize / z * scale;
    const double tapSize = AreaEditCanvasLinks::kVertexTapSize / z * scale;
    const bool aValid = a >= 0 && a < static_cast<int>(_points.size());
    const qor::RegionPtr region = aValid && a < _layer.length() ? _layer[a] : nullptr;
    const bool dependent = region && RegionVertexService::isDependent(*region);
    // A dependent region shows its vertices as rectangles, which sets them apart from the circles
    // of other regions.
    const VertexShape shape = dependent ? VertexShape::rect : VertexShape::circle;
    const canvas::CanvasPaint none;
    const auto* provider = _links->provider.get();
    AbstVertexGroupService::Members members;
    const std::vector<qor::Offset> empty;
    const auto& points = aValid ? _points[static_cast<std::size_t>(a)] : empty;
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto model = std::make_shared<VertexModel>(static_cast<int>(i), shape, drawSize, tapSize, points[i],
                                                   provider ? provider->vertexPaint() : none);
        members.push_back(std::make_shared<RegionVertexService>(model, _links));
    }
    _vertices->updateServices(std::move(members));
    const auto v = _links->page()->currentVertex();
    // Catches both a negative index, meaning no selection, and an index left over from a region
    // with more points, such as 5 when the new region has 4.
    if (v < 0 || v >= static_cast<std::int64_t>(points.size())) {
        _selectedVertex->setVisible(false);
        return;
    }
    _selectedVertex->setVisible(true);
    // On a dependent region the selected vertex keeps the ordinary paint, so its selection is not
    // highlighted.
    const canvas::CanvasPaint paint =
        provider ? (dependent ? provider->vertexPaint() : provider->selectedVertexPaint()) : none;
    _selectedVertex->vertexService()->setModel(std::make_shared<VertexModel>(
        static_cast<int>(v), shape, drawSize, tapSize, points[static_cast<std::size_t>(v)], paint));
}

// Makes the four corner markers from the stored corners, with the same zoom and range sizing as
// the region's vertices. It runs at a full rebuild even outside teaching, so the markers are ready
// when teaching starts.
void EditorViewItemGenerator::recomputeTeachingVertexGroup(double zoom) {
    const double z = zoom > 0 ? zoom : 1;
    const double scale = _links->maxRangeScale();
    const canvas::CanvasPaint paint = _links->provider ? _links->provider->teachingVertexPaint() : canvas::CanvasPaint{};
    AbstVertexGroupService::Members members;
    for (int i = 0; i < 4; ++i) {
        auto model = std::make_shared<VertexModel>(i, VertexShape::circle, AreaEditCanvasLinks::kVertexDrawSize / z * scale,
                                                   AreaEditCanvasLinks::kVertexTapSize / z * scale,
                                                   _teachingCorners[static_cast<std::size_t>(i)], paint);
        members.push_back(std::make_shared<TeachingVertexService>(model, _links));
    }
    _teachingVertices->updateServices(std::move(members));
}

// Moves the existing markers to the new points without replacing them, so a service in the middle
// of a drag stays the same object. The index checks against both lists guard against a selection
// that fits neither.
void EditorViewItemGenerator::updateRegionVertices() {
    const int a = currentCanvasRegion();
    if (a < 0 || a >= static_cast<int>(_points.size())) return;
    const auto& points = _points[static_cast<std::size_t>(a)];
    const auto& members = _vertices->services();
    const qor::RegionPtr region = a < _layer.length() ? _layer[a] : nullptr;
    // Dragging one point of a rectangle or an arc can move its other points as well, so all
    // markers follow. For other types only the current one does: with vertex 2 dragged, only
    // marker 2 is moved.
    const bool allMove =
        region && (region->type() == qor::RegionType::rectangle || region->type() == qor::RegionType::arc);
    const auto v = _links->page()->currentVertex();
    if (allMove) {
        for (std::size_t i = 0; i < members.size() && i < points.size(); ++i) members[i]->model()->setPosition(points[i]);
    } else if (v >= 0 && static_cast<std::size_t>(v) < members.size() && static_cast<std::size_t>(v) < points.size()) {
        members[static_cast<std::size_t>(v)]->model()->setPosition(points[static_cast<std::size_t>(v)]);
    }
    if (v >= 0 && static_cast<std::size_t>(v) < members.size() && static_cast<std::size_t>(v) < points.size()) {
        auto& selected = *_selectedVertex->vertexService();
        auto model = selected.model();
        // When another vertex has become current, a new model carries its index and takes over
        // shape, sizes and paint from the old one. For the same vertex moving the model is enough.
        if (model->vertexIndex() != v) {
            selected.setModel(std::make_shared<VertexModel>(static_cast<int>(v), model->shape(), model->drawSize(),
                                                            model->tapSize(), points[static_cast<std::size_t>(v)],
                                                            model->paint));
        } else {
            model->setPosition(points[static_cast<std::size_t>(v)]);
        }
    }
}

void EditorViewItemGenerator::updateDeleteColours() {
    const auto& set = _links->page()->inDeleteRangeVertices;
    // The selected marker sits on top of its counterpart in the group and would hide that marker's
    // delete colour.
    if (!set.empty()) _selectedVertex->setVisible(false);
    const auto* provider = _links->provider.get();
    if (!provider) return;
    const auto& members = _vertices->services();
    for (std::size_t i = 0; i + 1 < members.size(); ++i) {
        auto& model = *members[i]->model();
        model.paint = set.count(model.vertexIndex()) ? provider->selectedVertexPaint() : provider->vertexPaint();
    }
}

// Sets which mouse button removes a vertex and which one draws the rubber band. The type check
// uses the page's current region, not the one from the canvas state.
void EditorViewItemGenerator::updateModeDependents() {
    auto* page = _links->page();
    const int region = static_cast<int>(page->currentRegionId());
    const qor::RegionPtr current = region >= 0 && region < _layer.length() ? _layer[region] : nullptr;
    const bool polygonal =
        current && (current->type() == qor::RegionType::polygon || current->type() == qor::RegionType::free);
    // Removing with the left button needs both remove mode and a polygon or free region; on a
    // rectangle or an arc the left button never removes, whatever the mode says.
    const bool removeMode = polygonal && page->polygonEditMode() == PolygonEditMode::remove;
    _vertices->enableRemove(canvas::ButtonKind::left, removeMode);
    _vertices->enableRemove(canvas::ButtonKind::right, true);
    // The selected vertex is not a member of the group, so it needs the same switches itself; the
    // cast skips a service that does not support them.
    if (auto* selected = dynamic_cast<SupportRemoveButtonMixin*>(_selectedVertex->vertexService().get())) {
        selected->enableRemove(canvas::ButtonKind::left, removeMode);
        selected->enableRemove(canvas::ButtonKind::right, true);
    }
    if (auto band = object(AreaObjectKind::deleteVertexArea); band && _hooks.setBandButton) {
        // The band follows the same rule: the left button draws it in remove mode, and otherwise
        // the right one, which leaves the left button free for editing.
        _hooks.setBandButton(*band, removeMode ? canvas::ButtonKind::left : canvas::ButtonKind::right);
    }
}

}  // namespace app
