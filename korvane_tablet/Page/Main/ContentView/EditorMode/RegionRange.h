#pragma once

namespace app {

// The allowed range of one axis of a region's origin, relative to the origin.
struct RegionRange {
    double min = 0.0;
    double max = 0.0;
};

}  // namespace app
