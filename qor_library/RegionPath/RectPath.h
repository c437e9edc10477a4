#pragma once

#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Type/Region/Pair.h"

namespace qor {

class RegionRectRecord;
class VntInformation;

// Path and step ranges of a rectangle region.
class RectPath {
public:
    // From the four corners (plane coordinates) and the region origin: the rectangle itself when
    // the origin lies inside it or on its edge, else the rectangle together with the space
    // between the origin and it.
    static RegionPath create(const std::vector<Offset>& corners, Offset origin);

    static RangeList parse(const VntInformation& information, const RegionPath& path, const RegionRectRecord& rect);
};

}  // namespace qor
