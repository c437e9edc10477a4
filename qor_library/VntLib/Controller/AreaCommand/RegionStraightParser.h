#pragma once

#include "VntLib/Controller/AreaCommand/RegionDependentParser.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

namespace qor {

// Straight regions ("L"): the offset only.
class RegionStraightParser : public RegionDependentParser<RegionStraightRecord> {};

}  // namespace qor
