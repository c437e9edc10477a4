#pragma once

#include "VntLib/Data/Reference/ReferenceLayerRecord.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qor {

// A reference area read from a file: its layers and its parameters (name, integer).
struct RawReferenceAreaData {
    std::vector<ReferenceLayerRecord> layers;
    std::vector<std::pair<std::string, std::int64_t>> parameters;
};

}  // namespace qor
