#pragma once

#include <string_view>
#include <vector>

#include "VntLib/Protocol/CommaSeparatedCommandParser.h"

namespace qor {

// Region parameter values: area (2 digits), region (1 digit), ",", then
// "name=value" pairs; the pairs are read from position 4.
class CHRParser {
public:
    static std::vector<ParameterDetail> parse(std::string_view data) {
        return CommaSeparatedCommandParser::parse(data, 4);
    }
};

}  // namespace qor
