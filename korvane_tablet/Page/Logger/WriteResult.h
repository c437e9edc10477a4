#pragma once

namespace app {

// The outcome of a scan-log write; unknown: no write attempted yet. diskBehind: the
// disk has not kept up with the sensor for so long that the recording must end.
enum class WriteResult { success, failure, lackOfSpace, unknown, diskBehind };

}  // namespace app
