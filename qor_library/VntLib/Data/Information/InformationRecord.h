#pragma once

#include <string>

#include "VntLib/Data/Parameter/ParameterType.h"

namespace qor {

// One item of the sensor's self-description: key, value type and value text
// exactly as received or generated.
struct InformationRecord {
    std::string key{};
    ParameterType type{};
    std::string value{};

    bool operator==(const InformationRecord&) const = default;
};

}  // namespace qor
