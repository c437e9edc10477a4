#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Page/Main/ContentView/ReferenceMode/ReferenceParameterEditValue.h"
#include "SettingItem/Model/SettingItemModel.h"
#include "VntLib/Data/OrderedMap.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"

namespace app {

// The reference parameters by name, in the order of the model's setting items (or of the record
// they were copied from).
class ReferenceParameterRecord {
public:
    using IntItem = std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>>;

    const ReferenceParameterEditValue* operator[](std::string_view name) const { return _values.find(name); }
    ReferenceParameterEditValue* find(std::string_view name) { return _values.find(name); }
    void insertOrAssign(const std::string& name, ReferenceParameterEditValue value) {
        _values.insertOrAssign(name, std::move(value));
    }
    bool erase(std::string_view name) { return _values.erase(name); }
    std::vector<std::string> keys() const { return _values.keys(); }
    std::vector<ReferenceParameterEditValue> values() const { return _values.values(); }
    std::size_t size() const { return _values.size(); }
    bool empty() const { return _values.empty(); }

    // Every value copied, error marks cleared.
    ReferenceParameterRecord clone() const;
    // edit := original where an original is present.
    void discardEditValue();
    // One entry per item, default = the item's default, no edit or original.
    void setParamModels(const std::vector<IntItem>& models);
    // Drops every entry not named by a definition.
    void setValidParamList(const std::vector<qor::ParameterDefinition>& definitions);

    // "name=edit" + separator for every entry with an edit value, in map order.
    std::string serialize(std::string_view separator) const;

private:
    qor::OrderedMap<ReferenceParameterEditValue> _values;
};

}  // namespace app
