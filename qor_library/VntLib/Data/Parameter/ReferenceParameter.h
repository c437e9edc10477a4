#pragma once

#include <cstdint>

#include "VntLib/Data/Parameter/AbstUniqueParameter.h"

namespace qor {

// The reference-area parameters: integers only; a text-typed parameter reads as
// none.
class ReferenceParameter : public AbstUniqueParameter<std::int64_t> {
public:
    std::optional<std::int64_t> getValue(std::string_view name) const override {
        const auto value = getObjValue(name);
        if (!value) return std::nullopt;
        if (const std::int64_t* number = std::get_if<std::int64_t>(&*value)) return *number;
        return std::nullopt;
    }
};

}  // namespace qor
