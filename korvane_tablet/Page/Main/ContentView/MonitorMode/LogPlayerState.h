#pragma once

namespace app {

// The scan-log player: nothing loaded, a file being read, a log loaded (ready),
// a log being played back.
enum class LogPlayerState { notLoaded, loading, ready, playing };

}  // namespace app
