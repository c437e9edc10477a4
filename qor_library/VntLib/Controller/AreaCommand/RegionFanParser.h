#pragma once

#include "VntLib/Controller/AreaCommand/RegionDependentParser.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"

namespace qor {

// Fan regions ("N"): the offset only.
class RegionFanParser : public RegionDependentParser<RegionFanRecord> {};

}  // namespace qor
