#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "File/SerializableReferenceArea.h"
#include "Page/Main/ContentView/Editable/EditableObjectType.h"
#include "Page/Main/ContentView/ReferenceMode/GetAllReferenceStateCommand.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceLayerEditRecord.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceParameterRecord.h"

namespace app {

// The edit record of the reference area: per layer slot (slot = layer index) the read layer,
// the edited layer and an error mark; per reference parameter the edit, original and default
// value and an error mark. It writes itself as the reference section of a project file: the
// parameters' edit values and the slots' edit layers.
class ReferenceAreaEditRecord {
public:
    ReferenceAreaEditRecord() = default;
    // Every given layer becomes one slot whose edit and original are copies of it.
    ReferenceAreaEditRecord(const std::vector<qor::ReferenceLayerRecord>& layers, const ReferenceParameterRecord& parameters);
    ReferenceAreaEditRecord(const ReferenceAreaEditRecord&) = default;
    ReferenceAreaEditRecord& operator=(const ReferenceAreaEditRecord&) = default;

    // A record over the slots' edit layers (as edit and original) and a copy of the parameters.
    ReferenceAreaEditRecord clone() const;

    int length() const { return static_cast<int>(_slots.size()); }
    const std::vector<ReferenceLayerEditRecord>& layerSlots() const { return _slots; }
    std::vector<ReferenceLayerEditRecord>& layerSlots() { return _slots; }
    // The edit layers in slot order (a slot without an edit layer gives an empty layer with its id).
    std::vector<qor::ReferenceLayerRecord> editLayers() const;
    const ReferenceParameterRecord& parameters() const { return _parameters; }
    ReferenceParameterRecord& parameters() { return _parameters; }

    // The slot's layer of that type; throws std::out_of_range for an index outside the slots.
    const std::optional<qor::ReferenceLayerRecord>& edit(int index) const { return _slots.at(index).edit(); }
    const std::optional<qor::ReferenceLayerRecord>& original(int index) const { return _slots.at(index).original(); }
    // Stores a copy; type def throws std::logic_error.
    void setLayer(EditableObjectType type, int index, const qor::ReferenceLayerRecord& layer);
    // Replaces every slot by one built from edits[i] and originals[i].
    void setAreas(const std::vector<qor::ReferenceLayerRecord>& edits,
                  const std::vector<qor::ReferenceLayerRecord>& originals);
    void setLayerError(int index, bool flag);
    void setParameterError(const std::string& name, bool flag);

    std::optional<int> getParameter(EditableObjectType type, std::string_view name) const;
    // edit writes the edit value, any other type the original; unknown names are ignored.
    void setParameter(EditableObjectType type, std::string_view name, std::optional<int> value);
    void initializeParameter(std::string_view name);
    void initializeEditValues(std::string_view name);

    void discardEditValue();
    void discardLayerEditValue(int index);
    void setParamModels(const std::vector<ReferenceParameterRecord::IntItem>& models) { _parameters.setParamModels(models); }
    void setValidParamList(const std::vector<qor::ParameterDefinition>& definitions) {
        _parameters.setValidParamList(definitions);
    }
    std::vector<std::string> keys() const { return _parameters.keys(); }

    bool isEdited(const IGetReferenceStateCommand& data = GetAllReferenceStateCommand()) const {
        return data.getState(_slots, _parameters, IGetReferenceStateCommand::Test::edited);
    }
    bool isError(const IGetReferenceStateCommand& data = GetAllReferenceStateCommand()) const {
        return data.getState(_slots, _parameters, IGetReferenceStateCommand::Test::error);
    }
    bool isDirty(const IGetReferenceStateCommand& data = GetAllReferenceStateCommand()) const {
        return data.getState(_slots, _parameters, IGetReferenceStateCommand::Test::dirty);
    }

    // Dirty parameters and the edit layers of dirty slots, as a new record.
    ReferenceAreaEditRecord getDirtyData() const;

    // The project-file text of the reference area.
    std::string serialize(std::string_view separator) const;

private:
    std::vector<ReferenceLayerEditRecord> _slots;
    ReferenceParameterRecord _parameters;
};

}  // namespace app
