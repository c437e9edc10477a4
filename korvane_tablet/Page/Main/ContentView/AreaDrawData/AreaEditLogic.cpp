/*
 * Applies edits to the layers and regions held by the edit model and keeps the page state and the
 * canvas in step with them. A layer is addressed by one slot number, which is split with / and %
 * into area and layer before the model is called. Reset, delete and paste walk the slots selected
 * in the preview list, while undo and redo take the page's current slot. These five also reset the
 * page's current vertex, because it may index a shape that the edit has just replaced.
 */
#include "Page/Main/ContentView/AreaDrawData/AreaEditLogic.h"

#include <algorithm>
#include <vector>

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

namespace app {

namespace {

// The selected slots outside the laser-off area, ascending.
std::vector<int> areaEditSelectedSlots(const LayerDrawRecordNotifier& model, IAreaEditorServices& services) {
    // The slots are gathered into a list of their own before any edit, so callers may change the
    // selection later without disturbing their loop.
    std::vector<int> chosen;
    // The laser-off area is area 0 and fills the first layerCount slots. With 2 layers per area
    // the walk then starts at slot 2, which is area 1, layer 0.
    const int first = model.laserOff() ? model.layerCount() : 0;
    const int count = services.previewSlotCount();
    for (int slot = first; slot < count; ++slot) {
        if (services.isPreviewSelected(slot)) chosen.push_back(slot);
    }
    return chosen;
}

}  // namespace

// Slots number the layers area by area: with 2 layers, area 3 and layer 1 give 3 * 2 + 1 = 7.
// Callers undo this with 7 / 2 = 3 and 7 % 2 = 1, which holds only while the layer id is below
// layerCount.
int AreaEditLogic::currentSlot(const LayerDrawRecordNotifier& model) {
    EditorModePageNotifier& page = model.services()->pageState();
    return static_cast<int>(page.currentAreaId()) * model.layerCount() + static_cast<int>(page.currentLayerIdValue());
}

void AreaEditLogic::repaint(LayerDrawRecordNotifier& model, int slot) {
    model.services()->repaintArea(true);
    model.services()->repaintPreview(slot);
}

// Turns the regions of one layer into a copy, limits polygon vertices to the sensor's range, and
// stores the copy only if it differs from the layer in the edit model.
void AreaEditLogic::rotateAllArea(LayerDrawRecordNotifier& model, double degrees) {
    // A turn by 0 degrees leaves every region as it is: a rectangle stays a rectangle.
    if (degrees == 0.0) return;
    IAreaEditorServices& services = *model.services();
    const int limit = services.information()->areaMaxRange();
    const std::vector<qor::AreaRecord> areas = model.getAllData();
    for (const qor::AreaRecord& area : areas) {
        for (int j = 0; j < area.length(); ++j) {
            const qor::LayerRecord& source = area[j];
            // The regions are replaced in a clone, so the source record stays as it was while its
            // regions are being turned.
            qor::LayerRecord copy = source.clone();
            for (int k = 0; k < copy.length(); ++k) {
                qor::MutableRegionPtr rotated = model.rotateRegion(area.areaNumber, j, k, degrees);
                // Without a rotated region the clone keeps the one it already has at k.
                if (!rotated) continue;
                if (auto* polygon = rotated->as<qor::RegionPolygonRecord>()) {
                    const std::vector<qor::IntPoint> vertices = polygon->cloneVertices();
                    for (int v = 0; v < static_cast<int>(vertices.size()); ++v) {
                        const qor::IntPoint p = vertices[static_cast<std::size_t>(v)];
                        // Turning can push a corner out of range, so each coordinate is limited on
                        // its own: with a limit of 1000, (1200, -300) becomes (1000, -300). This
                        // can alter the polygon's shape. Regions that are not polygons are stored
                        // just as rotateRegion returned them.
                        const qor::IntPoint limited{std::clamp(p.x, -limit, limit), std::clamp(p.y, -limit, limit)};
                        if (limited != p) polygon->modifyVertex(qor::ModifyOperation::replace, v, limited);
                    }
                }
                copy.setRegion(k, rotated);
            }
            // The comparison comes after the last region, so a layer gets at most one update, and
            // a layer that the turn leaves equal gets neither an update nor a repaint.
            if (!copy.equals(model.editData(area.areaNumber, j))) {
                model._updateEditLayer(area.areaNumber, j, copy, true);
                services.repaintArea(true);
            }
        }
    }
}

void AreaEditLogic::reset(LayerDrawRecordNotifier& model) {
    IAreaEditorServices& services = *model.services();
    const int layers = model.layerCount();
    for (int slot : areaEditSelectedSlots(model, services)) {
        model.discardLayerEditValue(slot / layers, slot % layers);
        // The history goes together with the edit, so undo cannot bring back a value that was just
        // discarded.
        model.clearHistory(slot / layers, slot % layers);
        model.resetCurrentVertex(services.pageState());
        repaint(model, slot);
    }
    // A multiple selection ends here: only the page's current slot stays selected.
    services.selectSinglePreview(currentSlot(model));
}

void AreaEditLogic::deleteLayers(LayerDrawRecordNotifier& model) {
    IAreaEditorServices& services = *model.services();
    const int layers = model.layerCount();
    for (int slot : areaEditSelectedSlots(model, services)) {
        const int area = slot / layers;
        const int layer = slot % layers;
        // A layer that is already default is skipped, so deleting it adds no undo step.
        if (model.isDefaultLayer(area, layer)) continue;
        // The replacement keeps the layer id and the model's number of regions, so the slot still
        // exists and only its shapes are emptied.
        model.updateEditLayer(area, layer, qor::LayerRecord::empty(layer, model.regionsPerLayer()));
        repaint(model, slot);
    }
    services.selectSinglePreview(currentSlot(model));
    model.resetCurrentVertex(services.pageState());
    services.repaintArea(true);
}

void AreaEditLogic::copy(LayerDrawRecordNotifier& model, int area, int layer) { model.copyLayer(area, layer); }

// The copy must come first, because the deletion may empty the very layer being copied. Nothing is
// awaited here; co_return is what makes this a coroutine.
QCoro::Task<> AreaEditLogic::cut(LayerDrawRecordNotifier& model, int area, int layer) {
    copy(model, area, layer);
    deleteLayers(model);
    co_return;
}

void AreaEditLogic::paste(LayerDrawRecordNotifier& model) {
    IAreaEditorServices& services = *model.services();
    const int layers = model.layerCount();
    for (int slot : areaEditSelectedSlots(model, services)) {
        const int area = slot / layers;
        const int layer = slot % layers;
        const std::optional<qor::LayerRecord> stored = model.pasteLayer();
        // With nothing stored, or with an equal layer already in the slot, no update is made and
        // no undo step added. Otherwise each target gets its own clone made for its layer id,
        // since the stored layer may come from a different one.
        if (stored && !stored->equals(model.editData(area, layer))) {
            model.updateEditLayer(area, layer, stored->clone(layer));
        }
        repaint(model, slot);
    }
    services.selectSinglePreview(currentSlot(model));
    model.resetCurrentVertex(services.pageState());
}

// Works on the page's current slot alone, however many previews are selected.
void AreaEditLogic::undo(LayerDrawRecordNotifier& model) {
    const int slot = currentSlot(model);
    model.undo(slot / model.layerCount(), slot % model.layerCount());
    model.resetCurrentVertex(model.services()->pageState());
    repaint(model, slot);
}

void AreaEditLogic::redo(LayerDrawRecordNotifier& model) {
    const int slot = currentSlot(model);
    model.redo(slot / model.layerCount(), slot % model.layerCount());
    model.resetCurrentVertex(model.services()->pageState());
    repaint(model, slot);
}

void AreaEditLogic::copyRegion(LayerDrawRecordNotifier& model, int area, int layer, int region) {
    model.copyRegion(area, layer, region);
}

// The region has to be copied before it is deleted, or the copy would hold what the deletion left.
void AreaEditLogic::cutRegion(LayerDrawRecordNotifier& model, int area, int layer, int region) {
    copyRegion(model, area, layer, region);
    deleteRegion(model, area, layer, region);
}

void AreaEditLogic::deleteRegion(LayerDrawRecordNotifier& model, int area, int layer, int region) {
    model.deleteEditRegion(area, layer, region);
    model.resetCurrentVertex(model.services()->pageState());
    repaint(model, currentSlot(model));
}

void AreaEditLogic::pasteRegion(LayerDrawRecordNotifier& model, int area, int layer, int region) {
    model.pasteRegion(area, layer, region);
    model.resetCurrentVertex(model.services()->pageState());
    repaint(model, model.slotOf(area, layer));
}

void AreaEditLogic::changeRegionType(LayerDrawRecordNotifier& model, int area, int layer, int index,
                                     qor::RegionType type) {
    _changeRegionType(model, area, layer, index, type);
    repaint(model, currentSlot(model));
}

// Changes the model without repainting. An absent record, an index out of range or a type that
// yields no empty region leaves the layer untouched.
void AreaEditLogic::_changeRegionType(LayerDrawRecordNotifier& model, int area, int layer, int index,
                                      qor::RegionType type) {
    const LayerEditRecord* record = model[model.slotOf(area, layer)];
    if (!record || !record->edit()) return;
    // This is a separate list, so the edited layer keeps its regions until updateEditLayer hands
    // over the finished set in one step.
    std::vector<qor::RegionPtr> regions = record->edit()->readOnlyRegions();
    if (index < 0 || index >= static_cast<int>(regions.size())) return;
    qor::MutableRegionPtr replacement = qor::RegionRecord::empty(index, type);
    if (!replacement) return;
    regions[static_cast<std::size_t>(index)] = replacement;
    // The run ends at the first missing or independent region. If index is 1, regions 2 and 3 are
    // dependent and region 4 is not, then 2 and 3 are emptied and 4 and later ones are kept, even
    // if a later one is dependent.
    for (int next = index + 1; next < static_cast<int>(regions.size()); ++next) {
        const qor::RegionPtr& region = regions[static_cast<std::size_t>(next)];
        if (!region || !qor::isDependentType(region->type())) break;
        regions[static_cast<std::size_t>(next)] = qor::RegionRecord::empty(next, region->type());
    }
    model.updateEditLayer(area, layer, qor::LayerRecord(layer, regions));
}

}  // namespace app
