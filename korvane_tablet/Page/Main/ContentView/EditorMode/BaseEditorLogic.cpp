/*
 * Takes a region editor's change from the current selection to the model. changeValue clones the
 * region found by currentRegion, lets the caller edit the clone and passes it by commitCurrent to
 * updateAndRepaint, which commits first and repaints afterwards. The current area, layer and
 * region are read from the page state at each call.
 */
#include "Page/Main/ContentView/EditorMode/BaseEditorLogic.h"

#include <stdexcept>

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"

namespace app {

BaseEditorLogic::BaseEditorLogic(LayerDrawRecordNotifier& model, std::function<EditorViewFrame()> frame)
    : _model(model), _frame(std::move(frame)) {
    // page() and services() dereference this pointer without a check and rely on it being bound
    // here.
    if (!_model.services()) throw std::logic_error("BaseEditorLogic: the edit model has no services bound");
}

EditorModePageNotifier& BaseEditorLogic::page() const { return _model.services()->pageState(); }

IAreaEditorServices& BaseEditorLogic::services() const { return *_model.services(); }

int BaseEditorLogic::areaMaxRange() const { return _model.areaMaxRange(); }

qor::RegionPtr BaseEditorLogic::currentRegion() const {
    const auto& state = page();
    const qor::LayerRecord layer =
        _model.editData(static_cast<int>(state.currentAreaId()), static_cast<int>(state.currentLayerIdValue()));
    const auto region = state.currentRegionId();
    // The selected id may lie outside the layer, so callers must expect null.
    if (region < 0 || region >= layer.length()) return nullptr;
    return layer[static_cast<int>(region)];
}

bool BaseEditorLogic::changeValue(qor::RegionType type, const std::function<bool(qor::RegionRecord&)>& change) {
    const qor::RegionPtr region = currentRegion();
    if (!region) return false;
    auto sameKind = [](qor::RegionType a, qor::RegionType b) {
        auto polygonal = [](qor::RegionType t) { return t == qor::RegionType::free || t == qor::RegionType::polygon; };
        return a == b || (polygonal(a) && polygonal(b));
    };
    if (!sameKind(region->type(), type)) return false;
    qor::MutableRegionPtr copy = region->clone();
    // The change works on a clone, so answering false leaves the edited layer untouched.
    if (!change(*copy)) return false;
    commitCurrent(copy);
    return true;
}

void BaseEditorLogic::commitCurrent(qor::RegionPtr record) {
    const auto& state = page();
    updateAndRepaint(static_cast<int>(state.currentAreaId()), static_cast<int>(state.currentLayerIdValue()),
                     static_cast<int>(state.currentRegionId()), std::move(record));
}

void BaseEditorLogic::updateAndRepaint(int area, int layer, int index, qor::RegionPtr record) {
    if (!record) return;
    _model._updateEditRegion(area, layer, index, record->clone());
    // Previews are numbered area by area: with 4 layers, area 2 and layer 1 give 1 + 2 * 4 = 9.
    services().repaintPreview(layer + area * _model.layerCount());
    services().repaintArea(true);
}

}  // namespace app
