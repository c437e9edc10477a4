#pragma once

#include <span>
#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Type/Region/Pair.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"

namespace qor {

class RegionRatioRecord;
class VntInformation;

// A ratio region: the nearest region before it that is not a ratio, cut (fan, straight) or
// scaled about the sensor by offset / divisor (the other shapes).
class RatioPath {
public:
    // vertexLists and paths are per region of the layer; base starts at index - 1.
    static RegionPath create(const std::vector<std::vector<Offset>>& vertexLists, std::span<const RegionPtr> layer,
                             int index, int base, const std::vector<RegionPath>& paths);

    static RangeList parse(const RegionRatioRecord& ratio, const VntInformation& information,
                           const RegionRecord* regionBefore, const RangeList& previous);
};

}  // namespace qor
