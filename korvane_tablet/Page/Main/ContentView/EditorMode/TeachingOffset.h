#pragma once

#include "RegionPath/Offset.h"

namespace app {

// One scan point after the teaching-area test: whether the scan point lies inside the teaching
// area, and the point held for it (the scan point itself, or where it was pulled back to).
struct TeachingOffset {
    bool isInside = false;
    qor::Offset offset;
};

}  // namespace app
