#pragma once

#include <string_view>
#include <vector>

#include "VntLib/Data/Parameter/ParameterDefinition.h"

namespace qor {

// Parameter list data: records "name,TWWA" separated by ":" (T type code, WW
// width in hexadecimal, A access letter).
class CLParser {
public:
    static std::vector<ParameterDefinition> parse(std::string_view data);
};

}  // namespace qor
