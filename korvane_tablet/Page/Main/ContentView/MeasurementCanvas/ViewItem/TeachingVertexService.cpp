/*
 * Moves a corner of the teaching area with the pointer and switches the canvas interaction off for
 * as long as the corner is held. tapDown and dragStart switch it off, tapUp and dragEnd switch it
 * on again. In between, dragging writes each position both to the page and to the canvases.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/TeachingVertexService.h"

#include <algorithm>

#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"

namespace app {

namespace teaching_vertex_service_detail {
// Does nothing when the context has no canvas state.
void setInteraction(canvas::CanvasContext context, bool enabled) {
    if (auto* state = AreaEditCanvasLinks::canvasStateOf(context)) state->interactionEnabled().set(enabled);
}
}  // namespace teaching_vertex_service_detail

canvas::AbstViewItemService::Ptr TeachingVertexService::findHover(canvas::CanvasContext, QPointF canvasPosition) {
    return _model->rawPathForTap().contains(canvasPosition) ? shared_from_this() : nullptr;
}

std::optional<Qt::CursorShape> TeachingVertexService::cursor(canvas::CanvasContext) { return Qt::SizeAllCursor; }

void TeachingVertexService::tapDown(canvas::CanvasContext context, canvas::ButtonKind button) {
    if (button != canvas::ButtonKind::left) return;
    if (auto* page = _links ? _links->page() : nullptr) page->setCurrentVertex(index());
    teaching_vertex_service_detail::setInteraction(context, false);
}

// Does not look at the button, so a release with another button also restores the interaction.
void TeachingVertexService::tapUp(canvas::CanvasContext context, canvas::ButtonKind) {
    teaching_vertex_service_detail::setInteraction(context, true);
}

void TeachingVertexService::dragStart(canvas::CanvasContext context, QPointF, QPointF, canvas::ButtonKind) {
    teaching_vertex_service_detail::setInteraction(context, false);
}

void TeachingVertexService::dragging(canvas::CanvasContext, QPointF localPosition, QPointF, canvas::ButtonKind) {
    auto* page = _links ? _links->page() : nullptr;
    // The index is checked against the page's corner list before it is used to write into it.
    if (!page || index() < 0 || index() >= static_cast<int>(page->teachingArea.size())) return;
    page->teachingArea[static_cast<std::size_t>(index())] = qor::Offset(localPosition.x(), localPosition.y());
    const double m = _links->information()->areaMaxRange();
    // The page keeps the raw position while the canvases get the clamped one: with a range of 500,
    // a pointer at x = 620 is stored as 620 and drawn at 500.
    const QPointF clamped(std::clamp(localPosition.x(), -m, m), std::clamp(localPosition.y(), -m, m));
    if (_links->canvases) _links->canvases->updateTeachingAreaVertex(index(), clamped);
    page->setIsVertexMoving(true);
}

void TeachingVertexService::dragEnd(canvas::CanvasContext context, QPointF, QPointF, canvas::ButtonKind) {
    teaching_vertex_service_detail::setInteraction(context, true);
    if (auto* page = _links ? _links->page() : nullptr) page->setIsVertexMoving(false);
}

void TeachingVertexService::updateScale(canvas::CanvasContext context) {
    DefaultVertexScaleMixin::updateScale(context);
    setShouldScale(false);
}

}  // namespace app
