#pragma once

#include "RegionPath/OffsetExt.h"

namespace app {

// angle, changeRad0To2Pi and quadrant of one offset: the device library's operations, which the
// area editor and the canvases share.
using OffsetExt = qor::OffsetExt;

}  // namespace app
