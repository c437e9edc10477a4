/*
 * Turns the page's current edit layer and edit mode into the view items of one canvas.
 * generateObjects() picks the items for the mode, compares page and canvas state with the values
 * of the last call, and rebuilds markers and edges only when something relevant differs. The
 * offered vertex and the mode-dependent button settings are updated outside that check, since
 * hovering or switching mode need not change the layer. Hovering an edge feeds back through
 * hoverEvent(), which stores the step and asks for a repaint.
 */
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceViewItemGenerator.h"

#include <algorithm>

#include "Page/Main/ContentView/MeasurementCanvas/CanvasZoom.h"
#include "Page/Main/ContentView/MeasurementCanvas/DrawablePath.h"
#include "Page/Main/ContentView/MeasurementCanvas/PaintSupport.h"
#include "Page/Main/ContentView/MeasurementCanvas/PainterUtility.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ReferenceRegionService.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceDataTableLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "VntLib/Data/Reference/ReferenceRangeUtility.h"
#include "VntLib/Utility/VntLibUtility.h"

namespace app {

namespace {

using canvas::ButtonKind;

// The selected look serves both the current vertex and the vertices inside the delete range.
// Without a provider the fixed colours below take over.
canvas::CanvasPaint referenceGeneratorVertexPaint(const std::shared_ptr<const MeasurementCanvasProvider>& provider,
                                                  bool selected) {
    if (provider) return selected ? provider->selectedVertexPaint() : provider->vertexPaint();
    return PaintSupport::makeFill(selected ? QColor(0xB2, 0xFF, 0x59) : QColor(0x53, 0x6D, 0xFE));
}

}  // namespace

ReferenceViewItemGenerator::ReferenceViewItemGenerator(ReferencePageNotifier& page,
                                                       std::shared_ptr<canvas::CanvasStateNotifier> canvasState,
                                                       std::shared_ptr<const MeasurementCanvasProvider> provider)
    : _page(page), _canvasState(std::move(canvasState)), _provider(std::move(provider)) {
    _reference = std::make_shared<ReferenceRegionGroupView>(
        std::make_shared<RegionGroupService>(RegionGroupService::Members{}, false));
    _vertices = std::make_shared<ReferenceVertexGroupView>(std::make_shared<ReferenceVertexGroupService>());
    _deleteVertexArea = std::make_shared<ReferenceSelectionRectView>(
        std::make_shared<DeleteReferenceSelectionService>(_page), _provider);
    // The callback reads _drawLine when it is called, not when it is created. The member is still
    // empty while the service is being built, so the callback must not run before this assignment
    // is done.
    _drawLine = std::make_shared<ReferenceDrawLineView>(std::make_shared<ReferenceDrawLineService>(
        _page, [this](bool shown) { _drawLine->setVisible(shown); }));
    // The empty model has a hit size of 0, for which hits() is false, so this marker cannot be
    // hovered until a refresh gives it a real model.
    _selectedService = std::make_shared<ReferenceVertexService>(_page, std::make_shared<ReferenceVertexModel>());
    _selectedVertex = std::make_shared<ReferenceVertexView>(_selectedService);
    _lines = std::make_shared<ReferenceLineGroupView>(std::make_shared<ReferenceLineGroupService>());
    QColor suggestColour(Qt::blue);
    suggestColour.setAlpha(200);
    auto suggestModel = std::make_shared<ReferenceVertexModel>(0, QPointF(), 0, 0, PaintSupport::makeFill(suggestColour));
    // Runs when the offered vertex has been added. Hiding the marker and clearing the step
    // together keeps the next refresh from offering the same step again.
    _suggestService = std::make_shared<SuggestReferenceVertexService>(_page, suggestModel, [this] {
        _suggestVertex->setVisible(false);
        _suggestStep.reset();
    });
    _suggestVertex = std::make_shared<ReferenceVertexView>(_suggestService, false);
    _suggestService->hitTestEnabled = false;
}

MultiMeasurementCanvasController::GeneratorFactory ReferenceViewItemGenerator::factory(ReferencePageNotifier& page) {
    return [&page](std::shared_ptr<canvas::CanvasStateNotifier> state, std::shared_ptr<const MeasurementCanvasProvider> provider) {
        return std::make_shared<ReferenceViewItemGenerator>(page, std::move(state), std::move(provider));
    };
}

void ReferenceViewItemGenerator::onChangedRotate() { _reference->group()->onChangedRotate(); }

void ReferenceViewItemGenerator::hoverEvent(std::optional<int> step) {
    // Pointer moves within one step end here, so a repaint is requested only when the offered step
    // changes. The marker itself moves in the next generateObjects().
    if (step == _suggestStep) return;
    _suggestStep = step;
    _page._repaint(false);
}

canvas::ViewItems ReferenceViewItemGenerator::generateObjects(canvas::CanvasContext context, bool force) {
    if (!visible) return {};
    const QPointF centre = _canvasState->center();
    // A centre of (0, 0) gives no scale to work with. Returning before the _last values are stored
    // leaves any pending change to be noticed by the next call.
    if (centre.isNull()) return {};
    const auto info = _page.information();
    if (!info) return {};

    const int area = _canvasState->currentAreaId();
    const int layerIndex = _canvasState->currentLayerId();
    // All comparisons must be made before the _last values are overwritten below, otherwise a
    // change would be lost.
    const bool areaChanged = area != _lastArea;
    const bool layerChanged = layerIndex != _lastLayer;
    const bool vertexChanged = _page.currentVertex() != _lastVertex;
    const bool rotationChanged = _canvasState->rotation() != _lastRotation;
    const bool deleteChanged = _page.inDeleteRangeVertices() != _lastDeleteSet;
    _lastArea = area;
    _lastLayer = layerIndex;
    _lastVertex = _page.currentVertex();
    _lastRotation = _canvasState->rotation();
    if (deleteChanged) _lastDeleteSet = _page.inDeleteRangeVertices();

    canvas::ViewItems objects;
    switch (_page.editMode()) {
        case ReferenceEditMode::point:
            objects = {_reference, _deleteVertexArea, _lines, _vertices, _selectedVertex, _suggestVertex};
            break;
        case ReferenceEditMode::line:
            objects = {_drawLine, _reference, _lines, _vertices};
            break;
        case ReferenceEditMode::remove:
            objects = {_reference, _deleteVertexArea, _lines, _vertices};
            break;
    }

    // The delete range is not among the refresh conditions further down, so its effects are
    // applied here: the current vertex loses its highlight while the range holds vertices and gets
    // it back when the range empties.
    if (deleteChanged) {
        if (!_lastDeleteSet.empty()) {
            _selectedVertex->setVisible(false);
        } else if (_page.currentVertex()) {
            _selectedVertex->setVisible(true);
        }
        _recolourVertices();
    }

    const bool hasLayer = layerIndex >= 0 && layerIndex < _page.length();
    const auto layer = hasLayer ? std::optional(_page.layer(EditableObjectType::edit, layerIndex)) : std::nullopt;
    // A changed edit layer (undo, the table, the layer tools) refreshes as well, so the canvas
    // never lags behind the table.
    const bool layerContentChanged = layer != _lastLayerRecord;
    const double zoom = CanvasZoom::of(context);
    // Set on every pass that gets this far, because a new zoom alone does not meet the refresh
    // condition below.
    _lines->group()->maxRange = info->maxRange();
    _lines->group()->updateScale(context);
    // While a vertex is moving the rebuild runs on each call. The content check compares whole
    // layer records, so an edit from elsewhere is caught even when area, layer and current vertex
    // stay the same.
    if (areaChanged || layerChanged || vertexChanged || rotationChanged || force || _page.isVertexMoving() ||
        layerContentChanged) {
        // The shorter distance from centre to edge is divided by the range, so the full range fits
        // both ways: a centre of (400, 300) and a range of 30000 give 300 / 30000 = 0.01. The test
        // avoids a division by zero.
        _mmPerPx = info->maxRange() > 0 ? std::min(centre.x(), centre.y()) / info->maxRange() : 1.0;
        _canvasState->detectableAreaPath = DrawablePath::maxArea(*info);
        _lastLayerRecord = layer;
        if (!layer) {
            _updateModeDependents();
            return objects;
        }
        _updateReferenceRegion(*layer, zoom);
        _updateReferenceVertex(*layer, zoom);
        _updateReferenceLine(*layer);
        _updateSuggestVertex(*layer, zoom);
    } else if (layer) {
        // The hovered step is not a refresh condition, so the offer is still updated when the
        // layer is unchanged.
        _updateSuggestVertex(*layer, zoom);
    }
    _updateModeDependents();
    return objects;
}

void ReferenceViewItemGenerator::_updateReferenceRegion(const qor::ReferenceLayerRecord& layer, double zoom) {
    const auto info = _page.information();
    const auto runs = qor::ReferenceRangeUtility::grouping(layer);
    const auto outlines = qor::ReferenceRangeUtility::buildPerimeter(
        layer, runs, ReferenceDataTableLogic::displayAnglePerStep(*info), info->frontStep());
    QColor fill = _provider ? _provider->referenceFillPaint().color : QColor(Qt::green);
    // An alpha of 40 out of 255 makes the fill about 16% opaque.
    fill.setAlpha(40);
    canvas::CanvasPaint edge = _provider ? PainterUtility::referenceEdgePaint(*_provider, zoom)
                                         : PaintSupport::makeStroke(Qt::darkGreen, PainterUtility::edgeWidth(zoom));
    RegionGroupService::Members members;
    for (const auto& outline : outlines) {
        // front() needs at least one point.
        if (outline.empty()) continue;
        QPainterPath path;
        // Outline points have y forward and the canvas has y down, so a point (1200, 3000) is
        // drawn at (1200, -3000). The loop below must negate y in the same way.
        path.moveTo(outline.front().x, -outline.front().y);
        for (std::size_t i = 1; i < outline.size(); ++i) path.lineTo(outline[i].x, -outline[i].y);
        path.closeSubpath();
        auto model = std::make_shared<RegionModel>(path, PaintSupport::makeFill(fill), edge);
        members.push_back(std::make_shared<ReferenceRegionService>(model, _provider));
    }
    _reference = std::make_shared<ReferenceRegionGroupView>(std::make_shared<RegionGroupService>(std::move(members), false));
}

// Indexes the layer without a check, so callers must pass a step from 0 to length() - 1. Drawn and
// hit sizes depend on the zoom given here and stay fixed in the model.
std::shared_ptr<ReferenceVertexModel> ReferenceViewItemGenerator::_modelAt(const qor::ReferenceLayerRecord& layer,
                                                                          int step, double zoom,
                                                                          const canvas::CanvasPaint& paint) const {
    const auto info = _page.information();
    const auto sizes = ReferenceMarkerService::markerSizes(zoom, *info);
    return std::make_shared<ReferenceVertexModel>(step, _pointOf(*info, layer[step].distance, step), sizes.draw, sizes.hit,
                                                  paint);
}

// The result keeps y forward; ReferenceVertexModel::canvasPosition() does the flip for markers, so
// flipping here would turn them back.
QPointF ReferenceViewItemGenerator::_pointOf(const qor::VntInformation& information, int distance, int step) {
    const auto p = qor::VntLibUtility::toXY(distance, step, ReferenceDataTableLogic::displayAnglePerStep(information),
                                            information.frontStep());
    return {p.x, p.y};
}

// Makes a new service for each edited step of every run, then updates the highlighted current
// vertex. That one keeps its service and only gets a new model, so drag state held in the service
// survives the rebuild.
void ReferenceViewItemGenerator::_updateReferenceVertex(const qor::ReferenceLayerRecord& layer, double zoom) {
    const auto runs = qor::ReferenceRangeUtility::grouping(layer);
    ReferenceVertexGroupService::Members members;
    for (const auto& run : runs) {
        for (const int step : run.editedIndices) {
            if (step < 0 || step >= layer.length()) continue;
            // Uses the stored delete range, which generateObjects() has brought up to date before
            // this call.
            const bool inDeleteSet = _lastDeleteSet.count(step) != 0;
            members.push_back(std::make_shared<ReferenceVertexService>(
                _page, _modelAt(layer, step, zoom, referenceGeneratorVertexPaint(_provider, inDeleteSet))));
        }
    }
    _vertices->group()->updateServices(std::move(members));

    const auto current = _page.currentVertex();
    if (!current) {
        _selectedVertex->setVisible(false);
        return;
    }
    const auto info = _page.information();
    if (*current < info->areaFirstStep() || *current > info->areaLastStep() || *current >= layer.length()) return;
    if (layer[*current].state == qor::ReferenceVertexState::none) {
        _selectedVertex->setVisible(false);
        return;
    }
    // The highlight stays hidden while a delete range is marked, in line with the rule applied
    // when that range changes.
    _selectedVertex->setVisible(_lastDeleteSet.empty());
    _selectedService->setModel(_modelAt(layer, *current, zoom, referenceGeneratorVertexPaint(_provider, true)));
}

void ReferenceViewItemGenerator::_updateReferenceLine(const qor::ReferenceLayerRecord& layer) {
    const auto info = _page.information();
    const double rho = ReferenceDataTableLogic::displayAnglePerStep(*info);
    ReferenceLineGroupService::Members members;
    for (const auto& run : qor::ReferenceRangeUtility::grouping(layer)) {
        // Each vertex is joined to the one before it in the same run: steps 10, 25 and 40 give the
        // edges 10-25 and 25-40, and a run with a single vertex gives none. Separate runs are
        // never joined.
        for (std::size_t i = 1; i < run.editedIndices.size(); ++i) {
            const int from = run.editedIndices[i - 1];
            const int to = run.editedIndices[i];
            // Checking only the lower end against 0 and the upper end against the length is enough
            // as long as the steps in a run ascend.
            if (from < 0 || to >= layer.length()) continue;
            members.push_back(std::make_shared<ReferenceLineService>(
                _page, from, to, _pointOf(*info, layer[from].distance, from), _pointOf(*info, layer[to].distance, to), rho,
                info->frontStep()));
        }
    }
    _lines->group()->updateServices(std::move(members));
}

void ReferenceViewItemGenerator::_updateSuggestVertex(const qor::ReferenceLayerRecord& layer, double zoom) {
    // No hovered step, or one the layer does not have. Visibility and hit testing are separate
    // switches, and both go off so that a hidden marker cannot take a tap.
    if (!_suggestStep || *_suggestStep < 0 || *_suggestStep >= layer.length()) {
        _suggestVertex->setVisible(false);
        _suggestService->hitTestEnabled = false;
        return;
    }
    if (layer[*_suggestStep].state == qor::ReferenceVertexState::edit) return;
    _suggestVertex->setVisible(true);
    _suggestService->hitTestEnabled = true;
    // The paint is carried over from the old model, so the colour chosen in the constructor lasts
    // through every move. The service must therefore always have a model.
    _suggestService->setModel(_modelAt(layer, *_suggestStep, zoom, _suggestService->model()->paint));
}

// Changes the paint in the existing models, so a new delete range shows without rebuilding
// services or positions.
void ReferenceViewItemGenerator::_recolourVertices() {
    for (const auto& member : _vertices->group()->services()) {
        if (!member->model()) continue;
        member->model()->paint = referenceGeneratorVertexPaint(_provider, _lastDeleteSet.count(member->model()->step) != 0);
    }
}

// Sets which buttons drag the band, remove vertices or act on edges in the current mode. It runs
// at the end of each pass because a mode change is not a refresh condition, and the settings sit
// on the groups, where replaced members do not lose them.
void ReferenceViewItemGenerator::_updateModeDependents() {
    auto& vertices = *_vertices->group();
    auto& lines = *_lines->group();
    auto& band = *_deleteVertexArea->selectionService();
    // The line group keeps this callback, which points back to the generator, so it must not be
    // called after the generator is gone.
    const auto hover = [this](std::optional<int> step) { hoverEvent(step); };
    switch (_page.editMode()) {
        case ReferenceEditMode::point:
            // The band and removal share one button here, which leaves the other free to select
            // and move vertices.
            band.dragButtons = {false, true};
            vertices.removeButtons = {false, true};
            _selectedService->removeButtons = {false, true};
            vertices.tapEnabled = true;
            lines.removeButtons = {false, false};
            lines.lineTaps = false;
            lines.setHoverAction(hover);
            lines.setCursorAction([this](canvas::CanvasContext context) -> std::optional<Qt::CursorShape> {
                // With no offer on show, no cursor is asked for.
                if (!_suggestVertex->visible()) return std::nullopt;
                return _suggestService->cursor(context);
            });
            break;
        case ReferenceEditMode::line:
            // The band and the highlighted vertex are not among this mode's items, so their
            // settings can stay as the previous mode left them.
            vertices.tapEnabled = false;
            lines.removeButtons = {false, true};
            lines.lineTaps = true;
            lines.setHoverAction(hover);
            lines.setCursorAction(nullptr);
            break;
        case ReferenceEditMode::remove:
            band.dragButtons = {true, false};
            vertices.removeButtons = {true, true};
            _selectedService->removeButtons = {true, true};
            vertices.tapEnabled = true;
            lines.removeButtons = {true, true};
            lines.lineTaps = true;
            lines.setHoverAction(nullptr);
            lines.setCursorAction(nullptr);
            // Hovering no longer reports steps in this mode, so an old offer would otherwise stay
            // stored and come back on return to point mode.
            _suggestStep.reset();
            break;
    }
}

}  // namespace app
