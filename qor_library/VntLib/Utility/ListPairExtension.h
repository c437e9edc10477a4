#pragma once

#include <vector>

#include "VntLib/Data/Type/Region/Pair.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

// Helpers on a region's per-step (near, far) ranges.
class ListPairExtension {
public:
    // One point per pair, in order, from the far distance only: pair i lies at
    // θi = (2π / totalSteps) × i + (π/2 − π × (lastStep − firstStep) / totalSteps),
    // which puts the middle of the step span on +y. A step count below 1 gives
    // an empty list.
    static std::vector<IntPoint> toXY(const RangeList& ranges, int totalSteps, int firstStep, int lastStep);

    // The point of one far distance on entry `index`, as toXY places it (totalSteps >= 1).
    static IntPoint pointOf(double far, int index, int totalSteps, int firstStep, int lastStep);

    // Where a point's direction falls among the entries that toXY places: entry i at i, a
    // direction between two entries in between; counted from the back of the sensor, so that
    // directions behind the first entry are negative (totalSteps >= 1).
    static double entryOf(const IntPoint& point, int totalSteps, int firstStep, int lastStep);
};

}  // namespace qor
