#pragma once

#include "VntLib/Data/Type/Region/RegionParameterEnum.h"

#include <optional>
#include <string_view>

namespace qor {

// The keys of a region line.
// `ranges` carries the per-step ranges of a free region, which define it on the sensor.
enum class AreaTags { type, id, onDelay, offDelay, hysteresis, minDetectSize, shift, shape, ranges };

// "Type", "Id", "OnDelay", "OffDelay", "Hysteresis", "MinDetectSize", "Shift", "Shape", "Ranges".
std::string_view areaTagKey(AreaTags tag);

// The region parameter of the four parameter keys, none for the others.
std::optional<RegionParameterEnum> areaTagParameter(AreaTags tag);

// The parameter name of the four parameter keys ("on_delay", ...), "" for the others.
std::string_view areaTagParamName(AreaTags tag);

}  // namespace qor
