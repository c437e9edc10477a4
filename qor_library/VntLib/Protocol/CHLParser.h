#pragma once

#include <string_view>
#include <vector>

#include "VntLib/Protocol/CLParser.h"

namespace qor {

// Region parameter list data; the grammar of the sensor parameter list.
class CHLParser {
public:
    static std::vector<ParameterDefinition> parse(std::string_view data) { return CLParser::parse(data); }
};

}  // namespace qor
