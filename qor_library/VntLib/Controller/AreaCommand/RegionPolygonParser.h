#pragma once

#include "VntLib/Controller/AreaCommand/RegionTypeParser.h"

namespace qor {

// Polygons ("P"): vertex count (3 hex), then each vertex as x and y (signed,
// 4 hex). Fewer than 3 vertices are written padded with (0, 0) to 3; on
// reading, repeated vertices are dropped (the first kept) and a text that ends
// early gives the vertices read so far.
class RegionPolygonParser : public RegionTypeParser {
public:
    Parsed parse(const RegionRecord& base, std::string_view shapeText, int rangeResolution) const override;
    std::optional<std::string> merge(const RegionRecord& region, int rangeResolution) const override;
};

}  // namespace qor
