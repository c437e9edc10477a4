#pragma once

#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstUniqueRegionService.h"

namespace app {

class EditorModePageNotifier;
class MultiMeasurementCanvasController;

// A region of the area editor that becomes the current region when tapped inside its outline.
class HitTestRegionService : public AbstUniqueRegionService {
public:
    HitTestRegionService(std::shared_ptr<RegionModel> model, int regionIndex, MultiMeasurementCanvasController* canvases,
                         EditorModePageNotifier* page, std::shared_ptr<const MeasurementCanvasProvider> provider,
                         int maxOutputs);

    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    // The edge paint of its region for the current zoom.
    void updateScale(canvas::CanvasContext context) override;

private:
    MultiMeasurementCanvasController* _canvases;
    EditorModePageNotifier* _page;
    std::shared_ptr<const MeasurementCanvasProvider> _provider;
    int _maxOutputs;
};

}  // namespace app
