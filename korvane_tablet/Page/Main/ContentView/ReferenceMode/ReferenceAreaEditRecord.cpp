/*
 * Holds the edited and original layers in slots and the parameters beside them, and turns them
 * into copies, subsets and text. Cloning and serializing both read the layers through editLayers,
 * so they see the edit side and not the originals. Writes go to one side of a slot or parameter,
 * chosen by the object type. The two error setters and the single-layer discard ignore an index or
 * name that does not exist, while setLayer throws for a bad index.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferenceAreaEditRecord.h"

#include <stdexcept>

namespace app {

ReferenceAreaEditRecord::ReferenceAreaEditRecord(const std::vector<qor::ReferenceLayerRecord>& layers,
                                                 const ReferenceParameterRecord& parameters)
    : _parameters(parameters.clone()) {
    _slots.reserve(layers.size());
    for (const auto& layer : layers) {
        // The copy is built from the id and ranges and serves as both edit and original, so the
        // two sides start out equal.
        const qor::ReferenceLayerRecord copy(layer.id(), layer.ranges());
        _slots.emplace_back(copy, copy);
    }
}

ReferenceAreaEditRecord ReferenceAreaEditRecord::clone() const { return ReferenceAreaEditRecord(editLayers(), _parameters); }

std::vector<qor::ReferenceLayerRecord> ReferenceAreaEditRecord::editLayers() const {
    std::vector<qor::ReferenceLayerRecord> layers;
    layers.reserve(_slots.size());
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const auto& edit = _slots[i].edit();
        // The slot position stands in as the id, so slot 2 without an edit layer still yields a
        // layer with id 2 and later layers keep their positions.
        layers.push_back(edit ? *edit : qor::ReferenceLayerRecord(static_cast<int>(i), {}));
    }
    return layers;
}

void ReferenceAreaEditRecord::setLayer(EditableObjectType type, int index, const qor::ReferenceLayerRecord& layer) {
    // A layer has only an edit and an original side, so def is refused before the slot is looked
    // up.
    if (type == EditableObjectType::def) throw std::logic_error("reference layer does not support default value ");
    auto& slot = _slots.at(index);
    if (type == EditableObjectType::edit) {
        slot.setEdit(layer);
    } else {
        slot.setOriginal(layer);
    }
}

void ReferenceAreaEditRecord::setAreas(const std::vector<qor::ReferenceLayerRecord>& edits,
                                       const std::vector<qor::ReferenceLayerRecord>& originals) {
    _slots.clear();
    // Pairing stops at the shorter list: three edits with two originals leave two slots.
    for (std::size_t i = 0; i < edits.size() && i < originals.size(); ++i) _slots.emplace_back(edits[i], originals[i]);
}

void ReferenceAreaEditRecord::setLayerError(int index, bool flag) {
    if (index >= 0 && index < length()) _slots[index].setIsError(flag);
}

void ReferenceAreaEditRecord::setParameterError(const std::string& name, bool flag) {
    if (auto* value = _parameters.find(name)) value->setIsError(flag);
}

// An unknown name answers none instead of throwing.
std::optional<int> ReferenceAreaEditRecord::getParameter(EditableObjectType type, std::string_view name) const {
    const ReferenceParameterEditValue* value = _parameters[name];
    if (!value) return std::nullopt;
    switch (type) {
        case EditableObjectType::edit: return value->edit();
        case EditableObjectType::original: return value->original();
        case EditableObjectType::def: return value->defaultValue();
    }
    return std::nullopt;
}

void ReferenceAreaEditRecord::setParameter(EditableObjectType type, std::string_view name, std::optional<int> value) {
    ReferenceParameterEditValue* entry = _parameters.find(name);
    if (!entry) return;
    if (type == EditableObjectType::edit) {
        entry->setEdit(value);
    } else {
        entry->setOriginal(value);
    }
}

void ReferenceAreaEditRecord::initializeParameter(std::string_view name) {
    if (ReferenceParameterEditValue* entry = _parameters.find(name)) entry->initialize(entry->defaultValue());
}

void ReferenceAreaEditRecord::initializeEditValues(std::string_view name) {
    if (ReferenceParameterEditValue* entry = _parameters.find(name)) entry->setDefault();
}

void ReferenceAreaEditRecord::discardEditValue() {
    for (auto& slot : _slots) slot.discardEditValue();
    _parameters.discardEditValue();
}

void ReferenceAreaEditRecord::discardLayerEditValue(int index) {
    if (index >= 0 && index < length()) _slots[index].discardEditValue();
}

// Dirty layers are packed together, so a slot index in the result is not the index here. If slots
// 0 and 2 are dirty, they become slots 0 and 1, and the layer id has to be used to tell where each
// came from.
ReferenceAreaEditRecord ReferenceAreaEditRecord::getDirtyData() const {
    ReferenceParameterRecord parameters;
    for (const auto& name : _parameters.keys()) {
        const ReferenceParameterEditValue& value = *_parameters[name];
        // The parameter entry is cloned whole, unlike the layers below, of which just the edit
        // side is taken.
        if (value.isDirty()) parameters.insertOrAssign(name, value.clone());
    }
    std::vector<qor::ReferenceLayerRecord> layers;
    for (const auto& slot : _slots) {
        if (slot.isDirty() && slot.edit()) layers.push_back(*slot.edit());
    }
    return ReferenceAreaEditRecord(layers, parameters);
}

std::string ReferenceAreaEditRecord::serialize(std::string_view separator) const {
    const std::vector<qor::ReferenceLayerRecord> layers = editLayers();
    return qor::SerializableReferenceArea<std::vector<qor::ReferenceLayerRecord>, ReferenceParameterRecord>(layers,
                                                                                                           _parameters)
        .serialize(separator);
}

}  // namespace app
