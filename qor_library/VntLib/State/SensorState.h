#pragma once

#include <string_view>

namespace qor {

// Operating state of the sensor, as its information reply names it.
enum class SensorState { unknown, protectionMode, noProtectionMode, error };

// The state text of each value; unknown has the empty text.
std::string_view sensorStateText(SensorState state);

// The first state, in declaration order, whose text equals the given text
// exactly; unknown when none does.
SensorState toSensorState(std::string_view text);

}  // namespace qor
