#pragma once

#include <optional>
#include <string_view>

#include "VntLib/Data/Reference/ReferenceLayerRecord.h"

namespace qor {

// Reference layer text: layer id (1 hexadecimal digit), then per step the
// state letter and reference distance, minimum and maximum as 4 hexadecimal
// digits each. Any fault gives none.
class YRParser {
public:
    static std::optional<ReferenceLayerRecord> parse(std::string_view text) {
        return ReferenceLayerRecord::fromCommand(text);
    }
};

}  // namespace qor
