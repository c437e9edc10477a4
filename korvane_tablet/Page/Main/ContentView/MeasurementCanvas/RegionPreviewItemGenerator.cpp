/*
 * Draws the edited regions of one area and layer as a preview and remembers what they were drawn
 * from. currentSource collects the sensor information, the region data and the clamp setting;
 * generateObjects stores that snapshot before drawing, and showsCurrentState compares it with a
 * fresh one to tell whether the drawing still holds. The slot number encodes both area and layer,
 * so its meaning depends on the sensor's layer count.
 */
#include "Page/Main/ContentView/MeasurementCanvas/RegionPreviewItemGenerator.h"

#include <algorithm>

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"
#include "Page/Main/ContentView/MeasurementCanvas/PreviewPathGeneratorUtility.h"
#include "Page/Main/ContentView/MeasurementCanvas/RegionVertexOnCartesian.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PassiveRegionService.h"
#include "Painter/Element/AreaPreviewInternalProvider.h"

namespace app {

namespace region_preview_detail {

// Fills index 1 of the item list from the start, so that generateObjects can assign to that
// position.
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

// Gives nothing when there is no model or it is empty. An input that newly affects the drawing has
// to join Source as well, or showsCurrentState would report an outdated drawing as current.
std::optional<RegionPreviewItemGenerator::Source> RegionPreviewItemGenerator::currentSource() const {
    if (!_model || _model->isEmpty()) return std::nullopt;
    Source source;
    source.information = information();
    const int layers = std::max(1, source.information->_getValue<int>("number_of_layers", 1));
    // With 2 layers, slot 5 is area 2, layer 1. generateObjects must split the slot in the same
    // way.
    source.regions = _model->editData(_slot / layers, _slot % layers).readOnlyRegions();
    source.clamp = _model->services() && _model->services()->isAreaEditorMode();
    return source;
}

// Two empty sources compare equal, so a call made without data counts as current until data
// appears.
bool RegionPreviewItemGenerator::showsCurrentState() const { return currentSource() == _drawnSource; }

canvas::ViewItems RegionPreviewItemGenerator::generateObjects(canvas::CanvasContext, bool) {
    // Stored before the early return, so that a call without data is remembered too.
    _drawnSource = currentSource();
    if (!_drawnSource) return _items;
    const auto& info = _drawnSource->information;
    const int layers = std::max(1, info->_getValue<int>("number_of_layers", 1));
    const qor::LayerRecord record = _model->editData(_slot / layers, _slot % layers);
    const bool clamp = _drawnSource->clamp;
    const int areaMaxRange = info->areaMaxRange();
    const RegionVertexOnCartesian cartesian(record, clamp, areaMaxRange);
    // Each region as the field it gives the sensor.
    const std::vector<LayerFieldCache::Field>& drawn = _fields.fields(*info, record);
    std::vector<double> reaches;
    reaches.reserve(drawn.size());
    for (const LayerFieldCache::Field& field : drawn) reaches.push_back(field.reach());
    // Takes the larger of the field reaches and the vertex distances, up to the area range:
    // reaches of 4000 and 6500 with a range of 5000 give 5000.
    largestDistance =
        std::min(PreviewPathGeneratorUtility::getMaxDistance(reaches, cartesian.vertices()), double(areaMaxRange));

    // The number of outputs decides the region colours; sensor information without that entry
    // falls back to the number of regions, then to 3.
    const int outputs = info->containsKey("max_outputs") ? info->_getValue<int>("max_outputs", 3)
                                                         : info->_getValue<int>("max_regions", 3);
    RegionGroupService::Members members;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // The region's index selects its colour and also becomes its service's index, so the order
        // of the fields must match that of the regions.
        canvas::CanvasPaint fill{MeasurementCanvasProvider::regionColor(outputs, static_cast<int>(i))};
        auto model = std::make_shared<RegionModel>(drawn[i].path(), fill, canvas::CanvasPaint{});
        members.push_back(
            std::make_shared<PassiveRegionService>(model, PassiveRegionService::Role::preview, static_cast<int>(i)));
    }
    _items[1] = std::make_shared<PreviewRegionGroupView>(std::make_shared<RegionGroupService>(members, false));
    return _items;
}

}  // namespace app
