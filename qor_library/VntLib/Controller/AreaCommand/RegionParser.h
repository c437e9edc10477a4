#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "VntLib/Controller/AreaCommand/RegionTypeParser.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace qor {

// One region's text as the area read and write commands carry it after the
// region address:
//   on delay (3 hex) off delay (3 hex) hysteresis (2 hex) shift X, shift Y
//   (each optional sign + 4 hex) type code (1 letter) shape part ":"
//   range marker ("Y" shifted, "X" otherwise) ranges (per step: near 4 hex
//   when shifted, then far 4 hex).
// Lengths on the wire are in units of the sensor's range resolution.
class RegionParser {
public:
    // The region with id regionIndex; a text that breaks the layout gives an
    // empty polygon and false.
    static RegionTypeParser::Parsed parse(int regionIndex, std::string_view text, const VntInformation& information);

    // The region's text; none when a value does not fit its field (the region
    // must then not be sent).
    static std::optional<std::string> merge(const RegionRecord& region, int rangeResolution);
};

}  // namespace qor
