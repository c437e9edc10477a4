#pragma once

#include <string_view>

namespace qor {

// The four region parameters.
enum class RegionParameterEnum { onDelay, offDelay, hysteresis, minDetectSize };

// The name under which the sensor and the region parameter data know the
// parameter: "on_delay", "off_delay", "hysteresis", "minimum_detect_size".
std::string_view parameterName(RegionParameterEnum key);

}  // namespace qor
