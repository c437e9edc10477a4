#include "Page/Main/ContentView/MeasurementCanvas/RegionPreviewItemGenerator.h"

#include <algorithm>

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/DrawablePath.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"
#include "Page/Main/ContentView/MeasurementCanvas/PreviewPathGeneratorUtility.h"
#include "Page/Main/ContentView/MeasurementCanvas/RegionVertexOnCartesian.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PassiveRegionService.h"
#include "Painter/Element/AreaPreviewInternalProvider.h"
#include "RegionPath/StepRangeGeometry.h"

namespace app {

namespace region_preview_detail {

std::shared_ptr<PreviewRegionGroupView> emptyGroup() {
    return std::make_shared<PreviewRegionGroupView>(
        std::make_shared<RegionGroupService>(RegionGroupService::Members{}, false));
}

}  // namespace region_preview_detail

RegionPreviewItemGenerator::RegionPreviewItemGenerator(int slot, LayerDrawRecordNotifier* model)
    : AbstPreviewItemGenerator(model), _slot(slot) {
    _items = {std::make_shared<AxisView>(canvas::AreaPreviewInternalProvider::subGridPaint()),
              region_preview_detail::emptyGroup()};
}

canvas::ViewItems RegionPreviewItemGenerator::generateObjects(canvas::CanvasContext, bool) {
    if (!_model || _model->isEmpty()) return _items;
    const auto info = information();
    const int layers = std::max(1, info->_getValue<int>("number_of_layers", 1));
    const int area = _slot / layers;
    const int layer = _slot % layers;
    const qor::LayerRecord record = _model->editData(area, layer);
    const bool clamp = _model->services() && _model->services()->isAreaEditorMode();
    const int areaMaxRange = info->areaMaxRange();
    const RegionVertexOnCartesian cartesian(record, clamp, areaMaxRange);
    // Each region as the field it gives the sensor.
    const auto drawn = DrawablePath::stepFields(qor::StepRangeGeometry(*info), _ranges.ranges(*info, record));

    largestDistance =
        std::min(PreviewPathGeneratorUtility::getMaxDistance(drawn, cartesian.vertices()), double(areaMaxRange));

    const int outputs = info->containsKey("max_outputs") ? info->_getValue<int>("max_outputs", 3)
                                                         : info->_getValue<int>("max_regions", 3);
    RegionGroupService::Members members;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        canvas::CanvasPaint fill{MeasurementCanvasProvider::regionColor(outputs, static_cast<int>(i))};
        auto model = std::make_shared<RegionModel>(drawn[i], fill, canvas::CanvasPaint{});
        members.push_back(
            std::make_shared<PassiveRegionService>(model, PassiveRegionService::Role::preview, static_cast<int>(i)));
    }
    _items[1] = std::make_shared<PreviewRegionGroupView>(std::make_shared<RegionGroupService>(members, false));
    return _items;
}

}  // namespace app
