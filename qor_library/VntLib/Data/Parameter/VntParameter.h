#pragma once

#include "VntLib/Data/Parameter/AbstUniqueParameter.h"

namespace qor {

// The sensor parameters: values read back as integers (a binary digit as 1 or
// 0) or texts.
class VntParameter : public AbstUniqueParameter<ParameterValue> {
public:
    std::optional<ParameterValue> getValue(std::string_view name) const override { return getObjValue(name); }
};

}  // namespace qor
