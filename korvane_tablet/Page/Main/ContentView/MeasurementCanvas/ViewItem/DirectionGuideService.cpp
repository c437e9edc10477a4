/*
 * Keeps the crosshair model in step with the zoom and with the current region's origin, looked up
 * through the page state, the edit data and the canvas state.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DirectionGuideService.h"

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"

namespace app {

DirectionGuideService::DirectionGuideService(std::shared_ptr<DirectionGuideModel> model,
                                             CanvasEditEnvironment environment)
    : AbstViewItemService(false, false, false, false), _model(std::move(model)), _environment(std::move(environment)) {}

void DirectionGuideService::updateScale(canvas::CanvasContext) {
    const double zoom = _environment.zoom();
    // Zoom 4 gives a width of 0.5; a zoom of zero or less falls back to 2.0.
    _model->paint.width = zoom > 0 ? 2.0 / zoom : 2.0;
}

bool DirectionGuideService::follow() {
    if (!_environment.model || !_environment.model->services() || !_environment.canvasState) return false;
    const auto& page = _environment.model->services()->pageState();
    const auto layer = _environment.model->editData(static_cast<int>(page.currentAreaId()), page.currentLayerId());
    const int index = _environment.canvasState->currentRegionId();
    // Without a valid current region the crosshair stays where it was.
    if (index < 0 || index >= layer.length() || !layer[index]) return false;
    const qor::IntPoint origin = layer[index]->shiftOrigin();
    const QPointF p(origin.x, origin.y);
    // An unchanged origin leaves the model clean, which spares a rebuild.
    if (p == _model->shift()) return false;
    _model->setShift(p);
    // setShift alone does not move the lines; they keep the old origin until this call.
    _model->updatePath();
    return true;
}

}  // namespace app
