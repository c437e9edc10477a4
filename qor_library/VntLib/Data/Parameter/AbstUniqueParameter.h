#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VntLib/Data/OrderedMap.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"
#include "VntLib/Data/Parameter/ParameterDetail.h"

namespace qor {

// One named parameter set: definitions and current values (as wire text), both
// in insertion order. Every stored value has a definition of the same name.
// T is the kind of value the set reads back.
template <class T>
class AbstUniqueParameter {
public:
    using ValueType = T;

    virtual ~AbstUniqueParameter() = default;

    // Replaces the definitions (a later one of a name replaces the earlier) and
    // drops every stored value whose name is no longer defined.
    void setDefinitions(const std::vector<ParameterDefinition>& definitions) {
        _definitions.clear();
        for (const auto& definition : definitions) _definitions.insertOrAssign(definition.name, definition);
        for (const auto& name : _details.keys()) {
            if (!_definitions.contains(name)) _details.erase(name);
        }
    }

    std::optional<ParameterDefinition> getDefinition(std::string_view name) const {
        const ParameterDefinition* definition = _definitions.find(name);
        if (!definition) return std::nullopt;
        return *definition;
    }

    std::vector<ParameterDefinition> definitions() const { return _definitions.values(); }

    // Stores the value when its name is defined (keeping the name's position).
    bool setDetail(const ParameterDetail& detail) {
        if (!_definitions.contains(detail.name)) return false;
        _details.insertOrAssign(detail.name, detail);
        return true;
    }

    std::vector<ParameterDetail> details() const { return _details.values(); }
    std::vector<std::string> keys() const { return _details.keys(); }

    // The typed value of a name that has both a definition and a value.
    std::optional<ParameterValue> getObjValue(std::string_view name) const {
        const ParameterDefinition* definition = _definitions.find(name);
        const ParameterDetail* detail = _details.find(name);
        if (!definition || !detail) return std::nullopt;
        return definition->getValue(detail->value);
    }

    virtual std::optional<T> getValue(std::string_view name) const = 0;

private:
    OrderedMap<ParameterDefinition> _definitions;
    OrderedMap<ParameterDetail> _details;
};

}  // namespace qor
