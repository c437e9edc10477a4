#pragma once

#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Type/Region/Pair.h"

namespace qor {

class RegionFanRecord;
class VntInformation;

// A fan region: the part of the region before it within |offset| of the sensor.
class FanPath {
public:
    // ownVertices holds the single point (0, offset).
    static RegionPath create(const std::vector<Offset>& ownVertices, const RegionPath& previous);

    static RangeList parse(const RegionFanRecord& fan, const VntInformation& information, const RangeList& previous);

    // The fan rule for an offset: a far distance beyond it becomes (0, offset); n pairs (0, 0)
    // for offset 0.
    static RangeList cutAt(int offset, const VntInformation& information, const RangeList& previous);
};

}  // namespace qor
