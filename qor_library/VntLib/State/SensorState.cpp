/*
 * Translates sensor states to text and back by searching one shared table, so both directions
 * agree.
 */
#include "VntLib/State/SensorState.h"

#include <array>

namespace qor {

namespace {
constexpr std::array<std::pair<SensorState, std::string_view>, 4> kStates{{
    {SensorState::unknown, ""},
    {SensorState::protectionMode, "protection mode"},
    {SensorState::noProtectionMode, "no-protection mode"},
    {SensorState::error, "error"},
}};
}  // namespace

std::string_view sensorStateText(SensorState state) {
    for (const auto& [value, text] : kStates) {
        if (value == state) return text;
    }
    return {};
}

SensorState toSensorState(std::string_view text) {
    // The match is exact and case-sensitive: "error" gives SensorState::error, while "Error"
    // matches no entry and falls through to unknown.
    for (const auto& [value, stateText] : kStates) {
        if (stateText == text) return value;
    }
    return SensorState::unknown;
}

}  // namespace qor
