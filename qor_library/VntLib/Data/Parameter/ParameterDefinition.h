#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VntLib/Data/Parameter/AccessType.h"
#include "VntLib/Data/Parameter/ParameterDetail.h"
#include "VntLib/Data/Parameter/ParameterType.h"
#include "VntLib/Data/Parameter/ParameterValue.h"

namespace qor {

// The description of one sensor, region or reference parameter.
struct ParameterDefinition {
    std::string name{};
    ParameterType type{};
    int length = 0;  // characters of the value on the wire; numbers are padded to it
    AccessType access{};

    // Wire text of a value: bools and texts as they are, integers (for a binary
    // digit first turned into a bool, non-zero true); none for anything else.
    std::optional<std::string> _getValueStr(const std::optional<ParameterValue>& value) const;

    // (name, wire text) or none when the value does not convert.
    std::optional<ParameterDetail> getDetail(const std::optional<ParameterValue>& value) const;

    // Typed value of a wire text: none for unknown, the text for a text
    // parameter, otherwise an integer (0 when the text does not parse; a binary
    // digit as 1 or 0).
    std::optional<ParameterValue> getValue(std::string_view text) const;

    bool operator==(const ParameterDefinition&) const = default;
};

// A list of definitions as one shared object: holders notify when they are
// handed a different list object.
using ParameterDefinitionList = std::shared_ptr<const std::vector<ParameterDefinition>>;

}  // namespace qor
