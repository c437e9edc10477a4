#pragma once

namespace app {

// The kind of work a page does: watching the sensor (protection mode), editing
// settings (no-protection mode) or the program's own options (the sensor's mode is
// left as it is).
enum class OperationMode { monitor, editor, option };

}  // namespace app
