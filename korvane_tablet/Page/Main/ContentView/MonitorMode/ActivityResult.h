#pragma once

namespace app {

// The outcome of one scan-log file choice.
enum class ActivityResult { selected, unselected, invalidExt };

}  // namespace app
