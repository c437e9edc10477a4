#pragma once

#include <map>
#include <utility>
#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Type/Region/Pair.h"

namespace qor {

class RegionArcRecord;
class VntInformation;

// Path and step ranges of an arc region.
class ArcPath {
public:
    // The sector of the arc around its origin, from its two end points. A detached arc of half
    // a turn or more is widened towards the sensor.
    static RegionPath create(const std::vector<Offset>& endPoints, Offset origin);

    // The entries in ascending order of value; equal values keep key order.
    static std::vector<std::pair<int, double>> sortByValues(const std::map<int, double>& values);

    // Ranges of an arc: an unshifted arc fills its steps with (0, round(radius)); a detached arc
    // goes to parseDetached. The record is not changed (its angles are read in ascending order).
    static RangeList parse(const RegionArcRecord& arc, const VntInformation& information, const RegionPath& path);
    static RangeList parseDetached(const RegionArcRecord& arc, const RegionPath& path,
                                   const VntInformation& information);
};

}  // namespace qor
