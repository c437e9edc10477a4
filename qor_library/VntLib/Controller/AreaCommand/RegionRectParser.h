#pragma once

#include "VntLib/Controller/AreaCommand/RegionTypeParser.h"

namespace qor {

// Rectangles ("R"): x1, y1, x2, y2, each signed 4 hex. The corners are taken
// only when all four values are present.
class RegionRectParser : public RegionTypeParser {
public:
    Parsed parse(const RegionRecord& base, std::string_view shapeText, int rangeResolution) const override;
    std::optional<std::string> merge(const RegionRecord& region, int rangeResolution) const override;
};

}  // namespace qor
