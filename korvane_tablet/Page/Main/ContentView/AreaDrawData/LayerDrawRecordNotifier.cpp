/*
 * Holds one record per slot, with the layer being edited, the layer last taken as original and an
 * error mark, and keeps undo history and clipboards beside them. Slots are numbered area by area,
 * as area times layer count plus layer. Most edits end in _updateEditLayer, which drops changes
 * without effect, records the undo step and tells the listeners; loading, discarding and range
 * clearing write the records directly. initialize must set the layer count before records are
 * loaded, since the slot arithmetic rests on it. Reading, writing, defaults and applying are
 * handed to AreaEditorPageLogic with this model as argument.
 */
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"

#include <algorithm>

#include "Page/Main/ContentView/AreaDrawData/AreaEditorPageLogic.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "VntLib/Data/Type/Region/IRotatable.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "app/Translations.h"

namespace app {

// The clients are members of this object, so the pointers hold only as long as it lives and must
// not be deleted by the receiver. History calls elsewhere check isBound first.
std::vector<IChannelClient*> LayerDrawRecordNotifier::createChannelClients() {
    return {&_history, &_layerClipboard, &_regionClipboard};
}

// --- sizing and adoption ---------------------------------------------------------------------------

void LayerDrawRecordNotifier::restore(Held held) {
    // Records and geometry are replaced together, before the one notification, so that no listener
    // sees records numbered by another layer count. The undo history is not touched here.
    _records = std::move(held.records);
    _layers = held.layers;
    _regionsPerLayer = held.regionsPerLayer;
    _areaMaxRange = held.areaMaxRange;
    _laserOff = held.laserOff;
    _changed.notify();
}

void LayerDrawRecordNotifier::initialize(int areaMaxRange, bool laserOff, int areaCount, int regionsPerLayer,
                                         int layers) {
    _areaMaxRange = areaMaxRange;
    _laserOff = laserOff;
    _regionsPerLayer = std::max(regionsPerLayer, 0);
    // A sensor always has at least one layer: slot arithmetic divides by it.
    _layers = std::max(layers, 1);
    // Comes last because _resize multiplies by _layers: 16 areas of 2 layers make 32 slots. A
    // negative area count is taken as 0.
    _resize(std::max(areaCount, 0));
}

void LayerDrawRecordNotifier::replaceRecord(int slot, LayerEditRecord record) {
    if (!validSlot(slot)) return;
    _records[static_cast<std::size_t>(slot)] = std::move(record);
    _changed.notify();
}

void LayerDrawRecordNotifier::_resize(int areaCount) {
    const std::size_t count = static_cast<std::size_t>(areaCount) * static_cast<std::size_t>(_layers);
    // Records that still fit keep their edits; only the tail is cut off or filled up.
    if (_records.size() > count) {
        _records.resize(count);
    }
    while (_records.size() < count) {
        // The size before the insertion is the new slot's number, and dividing it by the layer
        // count gives the area: with 2 layers, slot 5 belongs to area 2.
        _records.emplace_back(static_cast<int>(_records.size()) / _layers);
    }
    // The history is kept per slot, so its size has to follow the record count.
    if (_history.isBound()) _history.resize(static_cast<int>(count));
}

// Builds a new list beside the old one, because each slot still needs its previous record to
// decide whether a pending edit survives. The model then holds exactly the given areas, plus area
// 0 when the laser-off area is reserved.
void LayerDrawRecordNotifier::setRecords(const qor::AreaData& areaData, bool replaceEdits) {
    const int n = areaData.length();
    const int first = _laserOff ? 1 : 0;
    std::vector<LayerEditRecord> records;
    records.reserve(static_cast<std::size_t>((n + first) * _layers));
    if (_laserOff) {
        // With the laser-off flag, area 0 is not part of the given data and starts empty in both
        // edit and original, even if an edit was pending there.
        for (int l = 0; l < _layers; ++l) records.emplace_back(0, emptyLayer(l), emptyLayer(l));
    }
    for (int j = first; j < n + first; ++j) {
        // The given areas move up by one when area 0 is reserved: with 2 layers, the first given
        // area fills slots 2 and 3.
        const qor::AreaRecord& given = areaData[j - first];
        for (int l = 0; l < _layers; ++l) {
            const int slot = j * _layers + l;
            const LayerEditRecord* previous = (*this)[slot];
            const bool hasGivenLayer = l < given.length();
            std::optional<qor::LayerRecord> edit;
            // A slot the user has not edited shows what the sensor holds; only a pending edit stays.
            const bool pending = previous && previous->edit() && previous->isEdited();
            if (hasGivenLayer && (replaceEdits || !pending)) {
                edit = given[l];
            } else if (previous && previous->edit()) {
                // Reached for a pending edit that is to stay, and for a layer the given area does
                // not have.
                edit = *previous->edit();
            } else {
                edit = emptyLayer(l);
            }
            // The original follows the given data even where the edit was kept, so that slot is
            // from now on compared with the new sensor state. The error mark is carried over as
            // well.
            std::optional<qor::LayerRecord> original = hasGivenLayer ? given[l] : emptyLayer(l);
            records.emplace_back(j, std::move(edit), std::move(original), previous && previous->isError());
        }
    }
    _records = std::move(records);
    // When pending edits stay, the history is left alone so that their undo steps stay too.
    if (replaceEdits && _history.isBound()) _history.resize(slotCount());
    _changed.notify();
}

// Lays areas from another source over the edits and leaves the originals as they are, so the
// result counts as an edit. Each changed slot gets its own undo step.
void LayerDrawRecordNotifier::setEditRecords(const qor::AreaData& areaData, bool /*notSameModel*/) {
    if (areaData.length() == 0) return;
    // The slot geometry is the connected sensor's (initialize); a source with another layer count
    // changes only which layers are filled, never the slot numbering.
    const int sourceLayers = areaData[0].length();
    // A source with one layer fills every layer of the target area with that layer; otherwise
    // layer l goes to layer l. The first area decides this for the whole source.
    const bool multiLayerSource = sourceLayers != 1;
    if (_layers <= 0) return;
    const int offset = _laserOff ? 1 : 0;
    const int areaSlots = slotCount() / _layers;
    for (int i = 0; i < areaData.length(); ++i) {
        const int target = i + offset;
        // Areas beyond the sensor's are dropped: with 16 areas and area 0 reserved, the source's
        // areas 0 to 14 find a place.
        if (target >= areaSlots) break;
        const qor::AreaRecord& given = areaData[i];
        for (int l = 0; l < _layers; ++l) {
            if (multiLayerSource && l >= sourceLayers) break;
            const int sourceIndex = multiLayerSource ? l : 0;
            // An area with fewer layers than the first one leaves the missing ones unchanged.
            if (sourceIndex >= given.length()) break;
            const qor::LayerRecord& source = given[sourceIndex];
            std::vector<qor::RegionPtr> regions;
            regions.reserve(static_cast<std::size_t>(_regionsPerLayer));
            // Brings the layer to the sensor's region count: surplus regions are left out, and
            // missing or null ones become empty polygons, so a stored layer has no gaps.
            for (int k = 0; k < _regionsPerLayer; ++k) {
                if (k < source.length() && source[k]) {
                    regions.push_back(source[k]);
                } else {
                    regions.push_back(qor::RegionPolygonRecord::empty(k));
                }
            }
            // The layer takes the target's number l, which differs from the source's when one
            // layer is spread over several.
            const qor::LayerRecord layer(l, regions);
            const LayerEditRecord* record = (*this)[slotOf(target, l)];
            if (record && record->edit()) {
                // An unchanged slot is passed over, as is an empty layer for a slot that holds no
                // edit yet, so neither adds an undo step.
                if (record->edit()->equals(layer)) continue;
            } else if (layer.isDefault()) {
                continue;
            }
            _updateEditLayer(target, l, layer, true);
        }
    }
    _changed.notify();
}

// --- queries ------------------------------------------------------------------------------------------

const LayerEditRecord* LayerDrawRecordNotifier::operator[](int slot) const {
    // Null for a slot out of range; callers rely on this instead of checking the range themselves.
    return validSlot(slot) ? &_records[static_cast<std::size_t>(slot)] : nullptr;
}

// Falls back to an empty layer for an unknown slot or a missing edit, so callers need no null
// check but cannot tell these cases from a layer that is really empty.
qor::LayerRecord LayerDrawRecordNotifier::editData(int area, int layer) const {
    const LayerEditRecord* record = (*this)[slotOf(area, layer)];
    if (record && record->edit()) return *record->edit();
    return emptyLayer(layer);
}

qor::LayerRecord LayerDrawRecordNotifier::originalData(int area, int layer) const {
    const LayerEditRecord* record = (*this)[slotOf(area, layer)];
    if (record && record->original()) return *record->original();
    return emptyLayer(layer);
}

bool LayerDrawRecordNotifier::isError() const {
    return std::any_of(_records.begin(), _records.end(), [](const LayerEditRecord& r) { return r.isError(); });
}

bool LayerDrawRecordNotifier::isErrorLayer(int area, int layer) const {
    const LayerEditRecord* record = (*this)[slotOf(area, layer)];
    return record && record->isError();
}

// A slot in error does not count here, whereas isEditedLayer reports it regardless of its mark.
bool LayerDrawRecordNotifier::isEdited() const {
    return std::any_of(_records.begin(), _records.end(),
                       [](const LayerEditRecord& r) { return r.isEdited() && !r.isError(); });
}

bool LayerDrawRecordNotifier::isEditedLayer(int area, int layer) const {
    const LayerEditRecord* record = (*this)[slotOf(area, layer)];
    return record && record->isEdited();
}

bool LayerDrawRecordNotifier::isDirty() const {
    return std::any_of(_records.begin(), _records.end(), [](const LayerEditRecord& r) { return r.isDirty(); });
}

// Looks at the edits alone; a slot without one counts as default, and so does a model without
// slots.
bool LayerDrawRecordNotifier::isDefault() const {
    return std::all_of(_records.begin(), _records.end(),
                       [](const LayerEditRecord& r) { return !r.edit() || r.edit()->isDefault(); });
}

bool LayerDrawRecordNotifier::hasSpecifiedRegionType(qor::RegionType type) const {
    for (const LayerEditRecord& record : _records) {
        if (!record.edit()) continue;
        for (const qor::RegionPtr& region : record.edit()->readOnlyRegions()) {
            if (region && region->type() == type) return true;
        }
    }
    return false;
}

QString LayerDrawRecordNotifier::getPageName() const { return Translations::current().message().settings().area(); }

// --- edits --------------------------------------------------------------------------------------------

void LayerDrawRecordNotifier::_updateEditLayer(int area, int layer, const qor::LayerRecord& newLayer, bool commit) {
    const int slot = slotOf(area, layer);
    if (!validSlot(slot)) return;
    const qor::LayerRecord current = editData(area, layer);
    // Without this check, an edit that changes nothing would leave an undo step without visible
    // effect and cause a needless redraw.
    if (newLayer.equals(current)) return;
    // The state before the change is what gets recorded, so this has to come before setEdit.
    if (commit && _history.isBound()) _history.commit(slot, current.clone());
    _records[static_cast<std::size_t>(slot)].setEdit(newLayer);
    _changed.notify();
}

void LayerDrawRecordNotifier::_updateEditRegion(int area, int layer, int index, qor::RegionPtr region) {
    qor::LayerRecord copy = editData(area, layer);
    copy.setRegion(index, std::move(region));  // copy on write; throws for an index outside the layer
    _updateEditLayer(area, layer, copy, true);
}

// Alters the region it is given, so callers pass in a clone and the stored layer stays as it was
// for the comparison and the undo step.
qor::MutableRegionPtr LayerDrawRecordNotifier::_updateShift(qor::MutableRegionPtr region, int shiftX, int shiftY) {
    region->setShiftX(shiftX);
    region->setShiftY(shiftY);
    return region;
}

void LayerDrawRecordNotifier::updateEditRegionShift(int area, int layer, int index, int shiftX, int shiftY) {
    const LayerEditRecord* record = (*this)[slotOf(area, layer)];
    if (!record || !record->edit()) return;
    const qor::LayerRecord& edited = *record->edit();
    const qor::RegionPtr target = edited[index];
    // The last region has no followers that could depend on it, so replacing it alone is enough.
    if (index == edited.length() - 1) {
        _updateEditRegion(area, layer, index, _updateShift(target->clone(), shiftX, shiftY));
        return;
    }
    std::vector<qor::RegionPtr> regions;
    regions.reserve(static_cast<std::size_t>(edited.length()));
    // The layer is rebuilt as a whole, so the moved region and its cleared dependents arrive in
    // one update rather than one per region.
    for (int i = 0; i < index; ++i) regions.push_back(edited[i]->clone());
    regions.push_back(_updateShift(target->clone(), shiftX, shiftY));
    int next = index + 1;
    if (shiftX != 0 || shiftY != 0) {
        // A dependent region takes its outline from the region before it: once that one has moved
        // away from the sensor, its dependents have nothing to derive from.
        for (; next < edited.length() && edited[next] && qor::isDependentType(edited[next]->type()); ++next) {
            regions.push_back(qor::RegionPolygonRecord::empty(next));
        }
    }
    for (; next < edited.length(); ++next) regions.push_back(edited[next]->clone());
    updateEditLayer(area, layer, qor::LayerRecord(layer, regions));
}

// Leaves the model unchanged: a copy is rotated and handed back for the caller to store. Null
// stands for an unknown slot or index, or a shape that does not implement IRotatable.
qor::MutableRegionPtr LayerDrawRecordNotifier::rotateRegion(int area, int layer, int index, double degrees) const {
    const LayerEditRecord* record = (*this)[slotOf(area, layer)];
    if (!record || !record->edit() || index < 0 || index >= record->edit()->length()) return nullptr;
    const qor::RegionPtr region = (*record->edit())[index];
    if (!region) return nullptr;
    qor::MutableRegionPtr copy = region->clone();
    auto* rotatable = dynamic_cast<qor::IRotatable*>(copy.get());
    if (!rotatable) return nullptr;
    return rotatable->rotate(degrees);
}

void LayerDrawRecordNotifier::deleteEditRegion(int area, int layer, int index) {
    // An empty polygon takes the region's place, so the layer keeps its length and the other
    // regions their indices.
    _updateEditRegion(area, layer, index, qor::RegionPolygonRecord::empty(index));
}

void LayerDrawRecordNotifier::copyLayer(int area, int layer) { _layerClipboard.copy(editData(area, layer).clone()); }

void LayerDrawRecordNotifier::copyRegion(int area, int layer, int index) {
    _regionClipboard.copy(editData(area, layer)[index]->clone());
}

void LayerDrawRecordNotifier::pasteRegion(int area, int layer, int index) {
    const std::optional<qor::RegionPtr> value = _regionClipboard.paste();
    if (!value || !*value) return;
    // The clone is made for the target index, as the copied region may come from another position.
    // Cloning also leaves the clipboard's region free for further pastes.
    _updateEditRegion(area, layer, index, (*value)->clone(index));
}

// Only hands out the clipboard's layer; storing it in a slot is up to the caller.
std::optional<qor::LayerRecord> LayerDrawRecordNotifier::pasteLayer() const { return _layerClipboard.paste(); }

void LayerDrawRecordNotifier::_applyHistoryObject(int area, int layer, bool isUndo) {
    // During a drag the slot holds a passing state, and stepping through the history then would
    // mix it into the recorded ones.
    if (!_history.isBound() || _dragEditing) return;
    const int slot = slotOf(area, layer);
    qor::LayerRecord current = editData(area, layer).clone();
    const std::optional<qor::LayerRecord> entry =
        isUndo ? _history.undo(slot, std::move(current)) : _history.redo(slot, std::move(current));
    if (entry) _updateEditLayer(area, layer, *entry, false);
}

void LayerDrawRecordNotifier::undo(int area, int layer) { _applyHistoryObject(area, layer, true); }
void LayerDrawRecordNotifier::redo(int area, int layer) { _applyHistoryObject(area, layer, false); }

void LayerDrawRecordNotifier::clearHistory(int area, int layer) {
    if (_history.isBound()) _history.clear(slotOf(area, layer));
}

void LayerDrawRecordNotifier::clearAllHistory() {
    // At once: the undo and redo controls are told once, not once per slot.
    if (_history.isBound()) _history.clearAll();
}

void LayerDrawRecordNotifier::blockHistory() {
    if (_history.isBound()) _history.block();
}

void LayerDrawRecordNotifier::unblockHistory() {
    if (_history.isBound()) _history.unblock();
}

// Must be paired with endDragEdit: while the flag is set, undo and redo do nothing.
void LayerDrawRecordNotifier::beginDragEdit() {
    _dragEditing = true;
    blockHistory();
}

void LayerDrawRecordNotifier::endDragEdit() {
    _dragEditing = false;
    unblockHistory();
}

// Slots in error, and those without an original, keep their edits. The undo history is cleared for
// the kept slots too, and listeners are told once at the end.
void LayerDrawRecordNotifier::discardEditValue() {
    for (LayerEditRecord& record : _records) {
        if (!record.isError() && record.original()) record.discardEditValue();
    }
    if (_history.isBound()) _history.clearAll();
    _changed.notify();
}

void LayerDrawRecordNotifier::discardLayerEditValue(int area, int layer) {
    const LayerEditRecord* record = (*this)[slotOf(area, layer)];
    if (!record || !record->original()) return;
    // Unlike discardEditValue, this also resets a slot in error. The history is cleared after the
    // update, so a step recorded by it goes as well.
    updateEditLayer(area, layer, *record->original());
    clearHistory(area, layer);
}

std::int64_t LayerDrawRecordNotifier::regionVertexCount(const qor::RegionRecord& region) {
    // Only polygon and free regions have a vertex list of their own; the other shapes are edited
    // through their fields and count as one point.
    if (const auto* polygon = region.as<qor::RegionPolygonRecord>()) {
        return static_cast<std::int64_t>(polygon->vertexCount());
    }
    return 1;
}

// Makes the last vertex of the current region current: index 4 for a polygon of 5 points, 0 for a
// rectangle, -1 for a polygon without points. The page state stays as it is when its region does
// not exist in the layer.
void LayerDrawRecordNotifier::resetCurrentVertex(EditorModePageNotifier& pageState) const {
    const qor::LayerRecord layer =
        editData(static_cast<int>(pageState.currentAreaId()), static_cast<int>(pageState.currentLayerIdValue()));
    const std::int64_t region = pageState.currentRegionId();
    if (region < 0 || region >= layer.length() || !layer[static_cast<int>(region)]) return;
    const qor::RegionPtr current = layer[static_cast<int>(region)];
    pageState.setCurrentVertex(regionVertexCount(*current) - 1);
}

// Replaces the ranges of the edited regions after a write, without an undo step or a notification,
// since the outlines stay the same.
void LayerDrawRecordNotifier::clearEditRanges(int area, int layer, const qor::LayerRecord& written) {
    const int slot = slotOf(area, layer);
    if (!validSlot(slot)) return;
    LayerEditRecord& record = _records[static_cast<std::size_t>(slot)];
    if (!record.edit()) return;
    const qor::LayerRecord& edited = *record.edit();
    std::vector<qor::RegionPtr> regions;
    regions.reserve(static_cast<std::size_t>(edited.length()));
    for (int j = 0; j < edited.length(); ++j) {
        const qor::RegionPtr region = edited[j];
        qor::MutableRegionPtr copy = region->clone();
        // A region with no counterpart in the written layer gets null here and therefore ends up
        // with an empty range list.
        const qor::RegionPtr sent = j < written.length() ? written[j] : nullptr;
        // The ranges sent are made of the region's own, guarded to the sensor's limits: the outline
        // tells whether they belong to this region.
        const bool sameFree = region->type() == qor::RegionType::free && sent && sent->equalsOutline(*region) &&
                              sent->type() == qor::RegionType::free;
        // Only a free region whose outline matches the one sent takes over the sent ranges; for
        // the others the ranges are emptied.
        copy->setRange(sameFree ? sent->range() : qor::RangeList{});
        regions.push_back(copy);
    }
    record.setEdit(qor::LayerRecord(edited.id(), regions));
}

// --- error marks ---------------------------------------------------------------------------------------

void LayerDrawRecordNotifier::setError(int area, int layer) {
    const int slot = slotOf(area, layer);
    if (!validSlot(slot)) return;
    _records[static_cast<std::size_t>(slot)].setIsError(true);
    _changed.notify();
}

void LayerDrawRecordNotifier::resetError(int area, int layer) {
    const int slot = slotOf(area, layer);
    if (!validSlot(slot)) return;
    _records[static_cast<std::size_t>(slot)].setIsError(false);
    _changed.notify();
}

void LayerDrawRecordNotifier::_setAllError(bool laserOff) {
    // With laser-off the first area's slots are skipped: for 2 layers, marking starts at slot 2.
    for (int slot = laserOff ? _layers : 0; slot < slotCount(); ++slot) {
        _records[static_cast<std::size_t>(slot)].setIsError(true);
    }
    _changed.notify();
}

void LayerDrawRecordNotifier::resetAllError() {
    for (LayerEditRecord& record : _records) record.setIsError(false);
    _changed.notify();
}

// --- exports --------------------------------------------------------------------------------------------

template <class Pick>
std::vector<qor::AreaRecord> LayerDrawRecordNotifier::groupByArea(Pick pick) const {
    std::vector<qor::AreaRecord> areas;
    int areaNumber = _records.empty() ? 0 : _records.front().areaNumber();
    std::vector<qor::LayerRecord> group;
    for (int slot = 0; slot < slotCount(); ++slot) {
        const LayerEditRecord& record = _records[static_cast<std::size_t>(slot)];
        if (record.areaNumber() != areaNumber) {
            areas.emplace_back(areaNumber, group);
            group.clear();
            areaNumber = record.areaNumber();
        }
        group.push_back(pick(record, slot));
    }
    // The last group has no following area to close it. With no records at all, this yields a
    // single area 0 without layers.
    areas.emplace_back(areaNumber, group);
    return areas;
}

// Prefers the edit, then the original, then an empty layer, so each slot contributes a layer and
// the positions within an area match the layer numbers.
std::vector<qor::AreaRecord> LayerDrawRecordNotifier::getAllData() const {
    return groupByArea([this](const LayerEditRecord& record, int slot) {
        if (record.edit()) return *record.edit();
        if (record.original()) return *record.original();
        return emptyLayer(layerOfSlot(slot));
    });
}

qor::AreaData LayerDrawRecordNotifier::getOriginalAreaData() const {
    return qor::AreaData(groupByArea([this](const LayerEditRecord& record, int slot) {
        return record.original() ? *record.original() : emptyLayer(layerOfSlot(slot));
    }));
}

qor::SerializableAreaData LayerDrawRecordNotifier::serializableObject() const {
    // Cloned so that the export does not share regions with the model. The flag tells whether the
    // model has more than one layer per area.
    return qor::SerializableAreaData(qor::AreaData(getAllData()).clone().areas, _layers > 1, _areaMaxRange);
}

// Holds the dirty layers alone, so a layer's position in its area need not be its number: with 2
// layers and slots 2, 3 and 7 dirty, area 1 gets two layers and area 3 just its layer 1.
std::vector<qor::AreaRecord> LayerDrawRecordNotifier::getDirtyData() const {
    std::vector<qor::AreaRecord> areas;
    if (!isDirty()) return areas;
    for (int slot = 0; slot < slotCount(); ++slot) {
        const LayerEditRecord& record = _records[static_cast<std::size_t>(slot)];
        if (!record.isDirty()) continue;
        const qor::LayerRecord layer = record.edit() ? *record.edit() : emptyLayer(layerOfSlot(slot));
        if (areas.empty() || areas.back().areaNumber != record.areaNumber()) {
            areas.emplace_back(record.areaNumber(), std::vector<qor::LayerRecord>{});
        }
        areas.back().layers.push_back(layer.clone());
    }
    return areas;
}

// --- editable page -----------------------------------------------------------------------------------------

QCoro::Task<bool> LayerDrawRecordNotifier::readFromSensor(QWidget* context) {
    return AreaEditorPageLogic::readFromSensor(context, *this);
}

QCoro::Task<bool> LayerDrawRecordNotifier::writeToSensor(QWidget* context, bool isDirtyOnly) {
    return AreaEditorPageLogic::writeToSensor(context, *this, isDirtyOnly);
}

void LayerDrawRecordNotifier::setDefault(QWidget* context) {
    AreaEditorPageLogic::setDefault(context, *this);
    // The regions may have changed shape, so the current vertex could point past the end of the
    // new outline.
    if (_services) resetCurrentVertex(_services->pageState());
}

void LayerDrawRecordNotifier::apply(QWidget* context, const std::vector<qor::AreaRecord>& areas) {
    AreaEditorPageLogic::apply(context, *this, areas);
    // As after setDefault, the vertex index belongs to the replaced outline and is set anew.
    // Without services there is no page state to correct.
    if (_services) resetCurrentVertex(_services->pageState());
}

}  // namespace app
