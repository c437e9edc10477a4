/*
 * Connects one parameter input to the regions of the layer being edited. update reads the current
 * region's value into _current, falling back to the item's default where no value can be read.
 * setCurrentValue goes the other way: it clones the affected regions, sets the parameter on the
 * clones and stores them in the model, for one region or for the whole layer. The item's id
 * selects the parameter in both directions.
 */
#include "Page/Main/ContentView/EditorMode/RegionSettingLogic.h"

#include <stdexcept>

#include "SettingItem/Logic/DummyStatus.h"

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"

namespace app {

// this->model() is the base class's item; a bare model would name the constructor's parameter, and
// item has already been moved from at this point.
RegionSettingLogic::RegionSettingLogic(LayerDrawRecordNotifier& model,
                                       std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>> item)
    : inputs::BaseInputLogic<inputs::SettingInt>(std::move(item), std::make_shared<inputs::DummyStatus>()), _model(model),
      _current(this->model().defaultValue) {}

std::optional<qor::RegionParameterEnum> RegionSettingLogic::findKey(const QString& id) {
    // The items are the model plug-in's region parameter items, named as the sensor names the
    // parameters. A region of an area carries on delay, off delay and hysteresis; the minimum
    // detectable size is not part of it (the region-parameter page edits that one).
    const std::string name = id.toStdString();
    for (const qor::RegionParameterEnum key :
         {qor::RegionParameterEnum::onDelay, qor::RegionParameterEnum::offDelay, qor::RegionParameterEnum::hysteresis}) {
        if (qor::parameterName(key) == name) return key;
    }
    return std::nullopt;
}

// For callers that need a known parameter: an id that findKey does not recognise throws here.
// Filter the items with isRegionItem before building an input for them.
qor::RegionParameterEnum RegionSettingLogic::keyOf(const QString& id) {
    if (const auto key = findKey(id)) return *key;
    throw std::invalid_argument("don't have such parameter");
}

bool RegionSettingLogic::isRegionItem(const QString& id) { return findKey(id).has_value(); }

void RegionSettingLogic::update(QWidget*) {
    const auto& page = _model.services()->pageState();
    _current = _getEditParam(static_cast<int>(page.currentAreaId()), static_cast<int>(page.currentLayerIdValue()),
                             static_cast<int>(page.currentRegionId()));
}

inputs::SettingInt RegionSettingLogic::_getEditParam(int area, int layer, int region) const {
    const inputs::SettingInt initial = model().defaultValue;
    // Area 0 is answered before the slot is looked up, and each later step that finds nothing also
    // ends in the default, so the input always has a value to show.
    if (area == 0 || _model.isEmpty()) return initial;
    const LayerEditRecord* record = _model[_model.slotOf(area, layer)];
    if (!record || !record->edit()) return initial;
    const qor::LayerRecord& edited = *record->edit();
    const qor::RegionParameterEnum key = keyOf(model().id);
    if (region < 0 || region >= edited.length() || !edited[region]) return initial;
    const std::optional<int> value = edited[region]->getRegionParam(key);
    return value ? inputs::SettingInt(*value) : initial;
}

// Returns a changed clone and leaves the stored region as it is until the caller hands the clone
// to the model. Null means there is no such region to change.
qor::MutableRegionPtr RegionSettingLogic::_getNewRegion(int area, int layer, int index, qor::RegionParameterEnum key,
                                                        int value) const {
    if (area == 0) return nullptr;
    const LayerEditRecord* record = _model[_model.slotOf(area, layer)];
    if (!record || !record->edit()) return nullptr;
    const qor::LayerRecord& edited = *record->edit();
    if (index < 0 || index >= edited.length() || !edited[index]) return nullptr;
    qor::MutableRegionPtr copy = edited[index]->clone();
    copy->setRegionParam(key, value);
    return copy;
}

// Does not set _current itself; the new value is read back by the next update. The early returns
// leave without notifying.
void RegionSettingLogic::setCurrentValue(inputs::SettingInt value) {
    const auto& page = _model.services()->pageState();
    const int area = static_cast<int>(page.currentAreaId());
    const int layer = static_cast<int>(page.currentLayerIdValue());
    const qor::RegionParameterEnum key = keyOf(model().id);
    const int typed = static_cast<int>(value);
    // Area 0 holds no edited regions: a value committed there changes nothing.
    if (area == 0) return;
    // With parameters set per area, the typed value goes to every region of the current layer, not
    // only to the selected one.
    if (page.isSetDelayForEachArea()) {
        const LayerEditRecord* record = _model[_model.slotOf(area, layer)];
        if (!record || !record->edit()) return;
        const int count = record->edit()->length();
        std::vector<qor::RegionPtr> regions;
        for (int i = 0; i < count; ++i) {
            qor::MutableRegionPtr changed = _getNewRegion(area, layer, i, key, typed);
            // All or nothing: if region 2 of 4 is missing, the clones of regions 0 and 1 are
            // dropped and the layer stays as it was.
            if (!changed) return;
            regions.push_back(std::move(changed));
        }
        // The clones are stored by a single call for the whole layer instead of one update per
        // region.
        _model.updateEditLayer(area, layer, qor::LayerRecord(layer, regions));
    } else {
        const int region = static_cast<int>(page.currentRegionId());
        qor::MutableRegionPtr changed = _getNewRegion(area, layer, region, key, typed);
        if (changed) _model._updateEditRegion(area, layer, region, std::move(changed));
    }
    // Also reached when the single region was missing and nothing was stored, so a notification
    // does not prove a change.
    notifyChanged();
}

}  // namespace app
