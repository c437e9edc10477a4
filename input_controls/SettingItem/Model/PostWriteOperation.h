#pragma once

namespace inputs {

// What follows a write of a setting to the sensor.
enum class PostWriteOperation { none, reconnect, rebootAndReconnect };

}  // namespace inputs
