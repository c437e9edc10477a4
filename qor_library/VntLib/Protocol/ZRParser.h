#pragma once

#include <string_view>
#include <vector>

#include "VntLib/Protocol/CommaSeparatedCommandParser.h"

namespace qor {

// Reference parameter values: "name=value" pairs from the first character.
class ZRParser {
public:
    static std::vector<ParameterDetail> parse(std::string_view data) {
        return CommaSeparatedCommandParser::parse(data, 0);
    }
};

}  // namespace qor
