/*
 * Turns a button drag into a rubber band that deletes reference vertices. A press switches canvas
 * interaction off until the release, the drag start stores the press point and shows the band,
 * further moves mark the vertices under it, and the drag end hides the band and removes them.
 * Marking and removal both turn steps into points through stepPoint() and test those against a
 * rectangle. The press and drag handlers ignore a button that was not enabled with
 * setDragButton().
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DeleteReferenceSelectionService.h"

#include <cmath>
#include <numbers>

#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"

namespace app {

DeleteReferenceSelectionService::DeleteReferenceSelectionService(std::shared_ptr<RectSelectionModel> model,
                                                                 ReferencePageNotifier* page,
                                                                 std::shared_ptr<canvas::CanvasStateNotifier> canvasState)
    : AbstRectSelectionService(std::move(model)), _page(page), _canvasState(std::move(canvasState)) {
    _model->visible = false;
}

void DeleteReferenceSelectionService::setDragButton(canvas::ButtonKind button, bool on) {
    if (on) {
        // The set starts empty, so no button draws a band until one is added here; adding one
        // twice or erasing an absent one changes nothing.
        _dragButtons.insert(button);
    } else {
        _dragButtons.erase(button);
    }
}

canvas::AbstViewItemService::Ptr DeleteReferenceSelectionService::findTap(QPointF, canvas::ButtonKind button) {
    return accepts(button) ? shared_from_this() : nullptr;
}

void DeleteReferenceSelectionService::tapDown(canvas::CanvasContext, canvas::ButtonKind button) {
    if (accepts(button) && _canvasState) _canvasState->interactionEnabled().set(false);
}

void DeleteReferenceSelectionService::tapUp(canvas::CanvasContext, canvas::ButtonKind button) {
    if (accepts(button) && _canvasState) _canvasState->interactionEnabled().set(true);
}

void DeleteReferenceSelectionService::dragStart(canvas::CanvasContext context, QPointF local, QPointF pixels,
                                                canvas::ButtonKind button) {
    if (!accepts(button)) return;
    AbstRectSelectionService::dragStart(context, local, pixels, button);
    _pressLocal = local;
    _model->visible = true;
}

void DeleteReferenceSelectionService::dragging(canvas::CanvasContext context, QPointF local, QPointF pixels,
                                               canvas::ButtonKind button) {
    if (!accepts(button)) return;
    AbstRectSelectionService::dragging(context, local, pixels, button);
    mark(local);
}

void DeleteReferenceSelectionService::dragEnd(canvas::CanvasContext context, QPointF local, QPointF pixels,
                                              canvas::ButtonKind button) {
    if (!accepts(button)) return;
    AbstRectSelectionService::dragEnd(context, local, pixels, button);
    _model->visible = false;
    remove();
}

// Spreads the field of view evenly over the area steps and turns the front step to the positive y
// axis. With steps 0 to 2160, 270 degrees and front step 1080, step 1080 gives pi/2 and the point
// (0, distance), while step 1800 gives pi and (-distance, 0).
QPointF DeleteReferenceSelectionService::stepPoint(const qor::VntInformation& information, int step, int distance) {
    const int first = information.areaFirstStep();
    const int last = information.areaLastStep();
    // A single step would make the divisor below zero; mark() and remove() test the same condition
    // and leave before they use such a point.
    if (last == first) return {0, 0};
    const double fov = information._getValue<int>("field_of_view", 270);
    const int front = information._getValue<int>("front_step", 1080);
    const double theta = (fov / 180) * std::numbers::pi / (last - first) * (step - front) + std::numbers::pi / 2;
    return {distance * std::cos(theta), distance * std::sin(theta)};
}

void DeleteReferenceSelectionService::mark(QPointF local) {
    if (!_page) return;
    const auto info = _page->information();
    if (info->areaLastStep() == info->areaFirstStep()) return;
    const auto layer = _page->layer(EditableObjectType::edit, _page->currentLayerId());
    const SelectionRect band = SelectionRect::spanning(_pressLocal, local);
    // Built anew on every move, so vertices the band has left again are not in the set handed to
    // the page.
    std::set<int> inside;
    for (const int step : layer.editedIndices().indices()) {
        if (step < 0 || step >= layer.length()) continue;
        const QPointF p = stepPoint(*info, step, layer[step].distance);
        if (band.contains(p.x(), p.y())) inside.insert(step);
    }
    _page->setInDeleteRangeVertices(std::move(inside));
}

void DeleteReferenceSelectionService::remove() {
    if (!_page) return;
    const auto info = _page->information();
    const int layerIndex = _page->currentLayerId();
    qor::ReferenceLayerRecord layer = _page->layer(EditableObjectType::edit, layerIndex);
    if (info->areaLastStep() == info->areaFirstStep()) return;
    const auto tolerance = _page->parameter(EditableObjectType::edit, "tolerance");
    _page->setInDeleteRangeVertices({});
    const SelectionRect band = _model->rect();
    const auto current = _page->currentVertex();
    bool changed = false;
    bool currentRemoved = false;
    for (const int step : layer.editedIndices().indices()) {
        if (step < 0 || step >= layer.length()) continue;
        const QPointF p = stepPoint(*info, step, layer[step].distance);
        if (!band.contains(p.x(), p.y())) continue;
        layer.setRange(step, layer[step].asNone());
        changed = true;
        currentRemoved = currentRemoved || (current && *current == step);
    }
    _model->setRect({});
    // The edited layer is handed to the page by updateEditLayer(), which is skipped when no vertex
    // fell in the band or the tolerance has no value.
    if (!changed || !tolerance) return;
    ReferenceVertexUtility::adjustAllRange(*info, *tolerance, layer);
    _page->updateEditLayer(layerIndex, layer);
    const auto& vertices = layer.editedIndices();
    // The current vertex must name one that still exists: none when no vertex is left, the first
    // remaining one when the band took it, otherwise it is not touched here.
    if (vertices.length() == 0) {
        _page->setCurrentVertex(std::nullopt);
    } else if (currentRemoved) {
        _page->setCurrentVertex(vertices[0]);
    }
    ReferenceVertexUtility::updateCurrentVertexIndexIfNecessary(*_page);
    _page->_repaint(true);
    _page->environment().repaintAllPreviews();
}

}  // namespace app
