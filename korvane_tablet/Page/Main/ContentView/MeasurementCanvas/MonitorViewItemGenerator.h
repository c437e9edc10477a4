/*
 * Declares the generator that supplies the monitor's area objects, together with the state it
 * keeps between passes. generateObjects fills the paths, services and drawn items, and the
 * accessors hand out references to those same members, so their contents change with the next
 * rebuild or mount.
 */
#pragma once

#include <memory>
#include <vector>

#include <QPainterPath>

#include "Model/DefaultGenerateTransformMatrixMixin.h"
#include "Page/Main/ContentView/AreaDrawData/LayerRangeCache.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MonitorRegionService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ReferenceRegionService.h"

namespace app {

class MultiMeasurementCanvasController;

// Draws the unedited regions of the shown area and layer, merged, and the reference area, in
// the monitor and the input/output simulation. The objects are kept while the area, layer and
// region count stay the same.
class MonitorViewItemGenerator : public canvas::DefaultGenerateTransformMatrixMixin {
public:
    MonitorViewItemGenerator(const MultiMeasurementCanvasController& owner,
                             std::shared_ptr<canvas::CanvasStateNotifier> canvasState,
                             std::shared_ptr<const MeasurementCanvasProvider> provider);

    canvas::ViewItems generateObjects(canvas::CanvasContext context, bool force) override;
    // Holds 1 until generateObjects has got as far as computing a scale.
    double mmPerPx() const override { return _scale; }
    void mount(canvas::ViewItemGenerator* previous) override;
    void onChangedRotate() override;

    // Entry i here and entry i of regionServices() describe the same region.
    const std::vector<QPainterPath>& regionPaths() const { return _regionPaths; }
    const std::vector<std::shared_ptr<MonitorRegionService>>& regionServices() const { return _regionServices; }
    const std::vector<std::shared_ptr<ReferenceRegionService>>& referenceServices() const { return _referenceServices; }
    const canvas::ViewItems& drawnItems() const { return _drawnItems; }

protected:
    canvas::CanvasStateNotifier& canvasState() override { return *_canvasState; }

private:
    // Kept by reference, so the controller has to outlive this generator.
    const MultiMeasurementCanvasController& _owner;
    std::shared_ptr<canvas::CanvasStateNotifier> _canvasState;
    std::shared_ptr<const MeasurementCanvasProvider> _provider;
    double _scale = 1;
    std::vector<QPainterPath> _regionPaths;
    LayerRangeCache _ranges;
    // Its size also serves as the region count of the last build when generateObjects decides
    // about reuse.
    std::vector<std::shared_ptr<MonitorRegionService>> _regionServices;
    std::vector<std::shared_ptr<ReferenceRegionService>> _referenceServices;
    canvas::ViewItems _drawnItems;
    // Both ids start at -1, so a first pass for area 0 and layer 0 counts as a change.
    int _areaId = -1;
    int _layerId = -1;
};

}  // namespace app
