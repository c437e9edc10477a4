/*
 * Walks the slots of the edit model to compare, level or collect their layers. Changes go back
 * through the model's own update, which records the undo step and tells the listeners, while the
 * collected areas are clones that no longer depend on the model.
 */
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordLogic.h"

#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "VntLib/Data/Area/LayerRecordUtility.h"

namespace app {

bool LayerDrawRecordLogic::areRegionParamsSameValue(const LayerDrawRecordNotifier& model) {
    for (int slot = 0; slot < model.slotCount(); ++slot) {
        const LayerEditRecord* record = model[slot];
        // Slots without an edited layer do not count as a difference, so an empty model answers
        // true.
        if (record && record->edit() && !qor::LayerRecordUtility::isRegionParamsSameValue(*record->edit())) {
            return false;
        }
    }
    return true;
}

void LayerDrawRecordLogic::changeRegionParamsToPerArea(const qor::VntInformation& information,
                                                       LayerDrawRecordNotifier& model) {
    const int areas = information.maxAreas();
    const int layers = information._getValue<int>("number_of_layers", 1);
    for (int area = 0; area < areas; ++area) {
        for (int layer = 0; layer < layers; ++layer) {
            const LayerEditRecord* record = model[model.slotOf(area, layer)];
            if (!record || !record->edit()) continue;
            // The change is made on a clone because _updateEditLayer compares it with the stored
            // layer: one altered in place would look equal and leave no undo step.
            qor::LayerRecord copy = record->edit()->clone();
            qor::LayerRecordUtility::changeRegionParamsToPerArea(copy);
            model._updateEditLayer(area, layer, copy, true);
        }
    }
}

std::vector<qor::AreaRecord> LayerDrawRecordLogic::getErrorOriginalAndNotErrorEditData(
    const LayerDrawRecordNotifier& model) {
    std::vector<qor::AreaRecord> areas;
    for (int slot = 0; slot < model.slotCount(); ++slot) {
        const LayerEditRecord* record = model[slot];
        const int layerId = slot % model.layerCount();
        const auto& chosen = record->isError() ? record->original() : record->edit();
        const qor::LayerRecord layer =
            chosen ? *chosen : qor::LayerRecord::empty(layerId, model.regionsPerLayer());
        // Slots run area by area, so looking at the last group is enough: with two layers, slots 2
        // and 3 both land in area 1.
        if (areas.empty() || areas.back().areaNumber != record->areaNumber()) {
            areas.emplace_back(record->areaNumber(), std::vector<qor::LayerRecord>{});
        }
        areas.back().layers.push_back(layer.clone());
    }
    return areas;
}

}  // namespace app
