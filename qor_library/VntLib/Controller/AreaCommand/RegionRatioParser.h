#pragma once

#include "VntLib/Controller/AreaCommand/RegionDependentParser.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"

namespace qor {

// Ratio regions ("T"): the offset only.
class RegionRatioParser : public RegionDependentParser<RegionRatioRecord> {};

}  // namespace qor
