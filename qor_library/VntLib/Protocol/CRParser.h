#pragma once

#include <string_view>

#include "VntLib/Data/Parameter/ParameterDetail.h"

namespace qor {

// One parameter value "name=value"; anything without exactly one "=" gives
// the empty detail ("", "").
class CRParser {
public:
    static ParameterDetail parse(std::string_view data);
};

}  // namespace qor
