#pragma once

#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Type/Region/Pair.h"

namespace qor {

class RegionDependentRecord;
class VntInformation;

// A straight region: the part of the region before it that lies at or below y = |offset|.
class StraightPath {
public:
    // ownVertices holds the single point (0, offset).
    static RegionPath create(const std::vector<Offset>& ownVertices, const RegionPath& previous);

    // Every far point above the line y = offset is brought back onto the line.
    static RangeList parse(const RegionDependentRecord& region, const VntInformation& information,
                           const RangeList& previous);
};

}  // namespace qor
