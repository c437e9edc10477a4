#pragma once

namespace app {

// The outcome of a scan-log write; unknown: no write attempted yet.
enum class WriteResult { success, failure, lackOfSpace, unknown };

}  // namespace app
