#pragma once

#include <functional>
#include <optional>

#include "VntLib/Protocol/CommType.h"

namespace app {

// What the sensor service reads of the application's root state, as getters so
// that the service follows the state at the moment it asks.
struct SensorServiceRootState {
    // The link type chosen for the connection (the root state's commType).
    std::function<qor::CommType()> commType = [] { return qor::CommType::ethernet; };
    // The protection mode the current kind of work asks for (the operation mode
    // of the view mode): monitor true, editor false, option none (the sensor
    // keeps its mode).
    std::function<std::optional<bool>()> workProtection = [] { return std::optional<bool>(); };
};

}  // namespace app
