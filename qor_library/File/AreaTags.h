#pragma once

#include "VntLib/Data/Type/Region/RegionParameterEnum.h"

#include <optional>
#include <string_view>

namespace qor {

// The keys of a region line.
enum class AreaTags { type, id, onDelay, offDelay, hysteresis, minDetectSize, shift, shape };

// "Type", "Id", "OnDelay", "OffDelay", "Hysteresis", "MinDetectSize", "Shift", "Shape".
std::string_view areaTagKey(AreaTags tag);

// The region parameter of the four parameter keys, none for the others.
std::optional<RegionParameterEnum> areaTagParameter(AreaTags tag);

// The parameter name of the four parameter keys ("on_delay", ...), "" for the others.
std::string_view areaTagParamName(AreaTags tag);

}  // namespace qor
