/*
 * Resets a marker's paint according to the page state at the time of the call; without links or a
 * provider the paint stays as it is.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstVertexService.h"

#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"

namespace app {

void AbstVertexService::deselect(canvas::CanvasContext) {
    if (!_links || !_links->provider) return;
    const auto* page = _links->page();
    const bool teaching = page && page->isTeachingInProgress();
    _model->paint = teaching ? _links->provider->teachingVertexPaint() : _links->provider->vertexPaint();
}

}  // namespace app
