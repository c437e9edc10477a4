/*
 * Makes a region selectable by tapping and keeps its edge paint matched to the zoom. A hit in
 * findTap makes this service the tap's target, and tapDown then passes the region index to the
 * canvases and the page.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/HitTestRegionService.h"

#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/CanvasZoom.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MeasurementCanvas/PainterUtility.h"

namespace app {

HitTestRegionService::HitTestRegionService(std::shared_ptr<RegionModel> model, int regionIndex,
                                           MultiMeasurementCanvasController* canvases, EditorModePageNotifier* page,
                                           std::shared_ptr<const MeasurementCanvasProvider> provider, int maxOutputs)
    : AbstUniqueRegionService(std::move(model), regionIndex, true),
      _canvases(canvases),
      _page(page),
      _provider(std::move(provider)),
      _maxOutputs(maxOutputs) {}

canvas::AbstViewItemService::Ptr HitTestRegionService::findTap(QPointF canvasPosition, canvas::ButtonKind) {
    // The button is not checked, so any button can select the region.
    return _model->rawPath().contains(canvasPosition) ? shared_from_this() : nullptr;
}

void HitTestRegionService::tapDown(canvas::CanvasContext, canvas::ButtonKind) {
    // The canvases and the page each receive the new index; either pointer may be null and is then
    // skipped.
    if (_canvases) _canvases->setCurrentRegionId(_regionIndex);
    if (_page) _page->setCurrentRegionId(_regionIndex);
}

void HitTestRegionService::updateScale(canvas::CanvasContext context) {
    if (_provider) {
        // Without a provider the edge paint stays as it was.
        _model->edgePaint = PainterUtility::regionEdgePaint(*_provider, _maxOutputs, _regionIndex, CanvasZoom::of(context));
    }
    setShouldScale(false);
}

}  // namespace app
