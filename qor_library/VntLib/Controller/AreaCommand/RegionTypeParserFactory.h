#pragma once

#include "VntLib/Controller/AreaCommand/RegionTypeParser.h"
#include "VntLib/Data/Type/Region/RegionType.h"

namespace qor {

// The shape parser of each region type.
class RegionTypeParserFactory {
public:
    static const RegionTypeParser& create(RegionType type);
};

}  // namespace qor
