/*
 * Turns a dragged rectangle into the deletion of the reference vertices it covers on the current
 * edit layer. Pressing suspends the markers' interaction and releasing restores it, while the drag
 * start decides by its button whether the later drag calls do anything. Movement only marks the
 * covered vertices on the page; the layer changes once, at the end of the drag. Marking and
 * deleting use the same hit test, so both follow the same rule for the same rectangle.
 */
#include "Page/Main/ContentView/ReferenceMode/Canvas/DeleteReferenceSelectionService.h"

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceMarkerService.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceDataTableLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "VntLib/Utility/VntLibUtility.h"

namespace app {

DeleteReferenceSelectionService::DeleteReferenceSelectionService(ReferencePageNotifier& page)
    : AbstViewItemService(true, false, false, true), _page(page) {}

std::vector<int> DeleteReferenceSelectionService::verticesInside(const qor::ReferenceLayerRecord& layer,
                                                                 const QRectF& rectangle,
                                                                 const qor::VntInformation& information) {
    std::vector<int> steps;
    const double angle = ReferenceDataTableLogic::displayAnglePerStep(information);
    for (const int step : layer.editedIndices().indices()) {
        // Steps outside the layer are skipped before they are used as an index.
        if (step < 0 || step >= layer.length()) continue;
        const auto p = qor::VntLibUtility::toXY(layer[step].distance, step, angle, information.frontStep());
        // Borders count as inside: with a right border at 50, a point at x = 50 is hit. The
        // comparison relies on a normalized rectangle, which rectangle() provides for any drag
        // direction.
        if (p.x >= rectangle.left() && p.x <= rectangle.right() && p.y >= rectangle.top() && p.y <= rectangle.bottom()) {
            steps.push_back(step);
        }
    }
    return steps;
}

canvas::AbstViewItemService::Ptr DeleteReferenceSelectionService::findTap(QPointF, canvas::ButtonKind button) {
    return dragButtons.isSet(button) ? shared_from_this() : nullptr;
}

void DeleteReferenceSelectionService::tapDown(canvas::CanvasContext context, canvas::ButtonKind button) {
    if (dragButtons.isSet(button)) ReferenceMarkerService::setInteractionEnabled(context, false);
}

void DeleteReferenceSelectionService::tapUp(canvas::CanvasContext context, canvas::ButtonKind button) {
    if (dragButtons.isSet(button)) ReferenceMarkerService::setInteractionEnabled(context, true);
}

void DeleteReferenceSelectionService::dragStart(canvas::CanvasContext, QPointF local, QPointF, canvas::ButtonKind button) {
    _active = dragButtons.isSet(button);
    if (!_active) return;
    _start = local;
    _end = local;
    _shown = true;
    _page._repaint(false);
}

void DeleteReferenceSelectionService::dragging(canvas::CanvasContext, QPointF local, QPointF, canvas::ButtonKind) {
    if (!_active) return;
    _end = local;
    const auto info = _page.information();
    // When the area's first and last step are equal, the band still follows the pointer but no
    // vertices are marked; _remove stops on the same condition.
    if (info->areaLastStep() != info->areaFirstStep()) {
        const auto steps = verticesInside(_page.layer(EditableObjectType::edit, _page.currentLayerId()), rectangle(), *info);
        _page.setInDeleteRangeVertices(std::set<int>(steps.begin(), steps.end()));
    }
    _page._repaint(false);
}

void DeleteReferenceSelectionService::dragEnd(canvas::CanvasContext, QPointF local, QPointF, canvas::ButtonKind) {
    if (!_active) return;
    _active = false;
    _end = local;
    _shown = false;
    // Must run before the two corners are reset, because it reads them through rectangle().
    _remove();
    _start = _end = QPointF();
    _page._repaint(true);
}

void DeleteReferenceSelectionService::_remove() {
    const auto info = _page.information();
    // This is a copy, so the early returns below leave the page's layer untouched; only
    // updateEditLayer puts the result back.
    auto layer = _page.layer(EditableObjectType::edit, _page.currentLayerId());
    if (info->areaLastStep() == info->areaFirstStep()) return;
    const auto tolerance = _page.parameter(EditableObjectType::edit, "tolerance");
    // The marks are cleared before the hit test, so a band that ends over no vertex leaves none
    // behind. The hits are computed anew because the release point may differ from the last drag
    // position.
    _page.setInDeleteRangeVertices({});
    const auto steps = verticesInside(layer, rectangle(), *info);
    if (steps.empty()) return;
    // Without a tolerance the remaining ranges cannot be derived: the layer stays as it is.
    if (!tolerance) return;
    bool currentRemoved = false;
    for (const int step : steps) {
        layer.setRange(step, layer[step].asNone());
        currentRemoved = currentRemoved || _page.currentVertex() == step;
    }
    // Runs once all hit vertices are blanked, so the ranges are derived from the remaining
    // vertices alone.
    ReferenceVertexUtility::adjustAllRange(*info, *tolerance, layer);
    _page.updateEditLayer(_page.currentLayerId(), layer);
    const auto& remaining = layer.editedIndices().indices();
    if (remaining.empty()) {
        _page.setCurrentVertex(std::nullopt);
    } else if (currentRemoved) {
        // A removed current vertex is replaced by the first in the list: if 40 is current and
        // deleted and the list then reads 10, 70, step 10 becomes current. A surviving current
        // vertex is kept here.
        _page.setCurrentVertex(remaining.front());
    }
    ReferenceVertexUtility::updateCurrentVertexIndexIfNecessary(_page);
    _page.environment().repaintAllPreviews();
}

}  // namespace app
