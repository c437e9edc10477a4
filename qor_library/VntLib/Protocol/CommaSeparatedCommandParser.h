#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "VntLib/Data/Parameter/ParameterDetail.h"

namespace qor {

// "name=value" pairs separated by ",", read from a start position; pieces
// without exactly one "=" are left out. A start beyond the text gives nothing.
class CommaSeparatedCommandParser {
public:
    static std::vector<ParameterDetail> parse(std::string_view data, std::size_t start);
};

}  // namespace qor
