#pragma once

namespace app {

// The recording state: stopped; receivedRequest (the file exists and its writer is
// being started); running. The bars show "REC" for the last two alike.
enum class LoggingState { stopped, receivedRequest, running };

}  // namespace app
