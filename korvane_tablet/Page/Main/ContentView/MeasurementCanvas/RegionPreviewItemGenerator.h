#pragma once

#include <memory>

#include "Page/Main/ContentView/AreaDrawData/LayerRangeCache.h"
#include "Page/Main/ContentView/MeasurementCanvas/AbstPreviewItemGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AxisView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PreviewRegionGroupView.h"

namespace app {

// The thumbnail of one slot's edited regions: the axes, then every region filled in its output
// colour as the field it gives the sensor.
class RegionPreviewItemGenerator : public AbstPreviewItemGenerator {
public:
    RegionPreviewItemGenerator(int slot, LayerDrawRecordNotifier* model);

    int slot() const { return _slot; }
    const canvas::ViewItems& items() const { return _items; }
    canvas::ViewItems generateObjects(canvas::CanvasContext context, bool force) override;

private:
    int _slot;
    canvas::ViewItems _items;
    LayerRangeCache _ranges;
};

}  // namespace app
