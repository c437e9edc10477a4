#pragma once

namespace qor {

// valid: sloped; xParallel: horizontal; yParallel: vertical (or two equal points).
enum class LineStatus { valid, xParallel, yParallel };

}  // namespace qor
