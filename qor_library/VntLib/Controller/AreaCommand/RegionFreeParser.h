#pragma once

#include "VntLib/Controller/AreaCommand/RegionTypeParser.h"

namespace qor {

// Free regions ("F"): no shape part; the per-step ranges define the region.
class RegionFreeParser : public RegionTypeParser {
public:
    Parsed parse(const RegionRecord& base, std::string_view shapeText, int rangeResolution) const override;
    std::optional<std::string> merge(const RegionRecord& region, int rangeResolution) const override;
};

}  // namespace qor
