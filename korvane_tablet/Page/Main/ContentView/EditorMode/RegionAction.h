#pragma once

namespace app {

// What the region buttons' context menu offers, in menu order.
enum class RegionAction { copy, cut, paste, delete_ };

}  // namespace app
