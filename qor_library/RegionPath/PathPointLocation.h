#pragma once

namespace qor {

// Where a point lies relative to a closed region.
enum class PathPointLocation { outside, boundary, inside };

}  // namespace qor
