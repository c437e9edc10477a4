/*
 * Gives reference vertex markers their common behaviour: sizing by zoom, hit testing and dragging.
 * updateScale writes the sizes into the shared model, whose hits method then answers findTap. The
 * drag methods pass the page and the position on to _drag, which holds the state between start and
 * end.
 */
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceMarkerService.h"

#include "Page/Main/ContentView/MeasurementCanvas/CanvasZoom.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Painter/Compound/CanvasViewPort.h"

namespace app {

ReferenceMarkerService::ReferenceMarkerService(ReferencePageNotifier& page, std::shared_ptr<ReferenceVertexModel> model)
    : AbstViewItemService(true, true, true, true), _page(page), _model(std::move(model)) {}

ReferenceMarkerService::Sizes ReferenceMarkerService::markerSizes(double zoom, const qor::VntInformation& information) {
    const double z = zoom == 0 ? 1.0 : zoom;
    // Sizes grow with the sensor's range: at zoom 0.5 and a maximum range of 60000 the marker is
    // drawn at 5000 and hit at 10000.
    const double maxRangeScale = information.maxRange() / 60000.0;
    return {2500 / z * maxRangeScale, 5000 / z * maxRangeScale};
}

void ReferenceMarkerService::setInteractionEnabled(canvas::CanvasContext context, bool enabled) {
    // A context that is not a CanvasViewPort casts to null, and the call then does nothing.
    if (auto* viewPort = qobject_cast<canvas::CanvasViewPort*>(context)) {
        viewPort->controller().canvasState()->interactionEnabled().set(enabled);
    }
}

canvas::AbstViewItemService::Ptr ReferenceMarkerService::findTap(QPointF canvasPosition, canvas::ButtonKind) {
    if (!hitTestEnabled || !_model || !_model->hits(canvasPosition)) return nullptr;
    return shared_from_this();
}

void ReferenceMarkerService::updateScale(canvas::CanvasContext context) {
    const double zoom = CanvasZoom::of(context);
    // Without a zoom the model keeps its last sizes, although markerSizes itself would count 0 as
    // 1.
    if (zoom == 0 || !_model) return;
    const auto sizes = markerSizes(zoom, *_page.information());
    _model->drawSize = sizes.draw;
    _model->hitSize = sizes.hit;
}

// Without a model the drag starts from step 0.
void ReferenceMarkerService::startDrag() { _drag.dragStart(_page, _model ? _model->step : 0); }

void ReferenceMarkerService::continueDrag(QPointF localPosition) {
    _drag.dragging(_page, {localPosition.x(), localPosition.y()});
}

void ReferenceMarkerService::endDrag(QPointF localPosition) {
    _drag.dragEnd(_page, {localPosition.x(), localPosition.y()});
}

}  // namespace app
