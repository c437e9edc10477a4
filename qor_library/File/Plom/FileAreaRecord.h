#pragma once

#include "VntLib/Data/Parameter/ParameterDetail.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"
#include "VntLib/Data/Type/Region/RegionType.h"
#include "VntLib/Utility/IntPoint.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qor {

// The values of one region line. Missing or non-numeric fields take defaults: the
// delays and hysteresis 0, the minimum detectable size none, the shift (0, 0), no
// shape numbers, no points; an unknown or missing type code gives no type.
struct FileAreaRecord {
    std::optional<RegionType> type;
    int onDelay = 0;
    int offDelay = 0;
    int hysteresis = 0;
    std::optional<int> minDetectSize;
    IntPoint shift;
    std::vector<double> shape;
    std::vector<IntPoint> points;
    // The per-step ranges a free region was saved with; none when the line has none.
    std::optional<RangeList> ranges;

    static FileAreaRecord fromLine(std::string_view line);

    // The type of a "Type" code; "3" is free with more than 30 points, else polygon.
    static std::optional<RegionType> typeOf(std::string_view code, std::size_t pointCount);

    // A base region with id = index, the shift, and the delays and hysteresis of the
    // line (all three 0 for a multi-layer file, whose values travel separately).
    RegionRecord import(int index, bool multiLayer) const;

    // The region parameters by their parameter names, values as lower-case
    // hexadecimal: on delay, off delay, hysteresis, and the minimum detectable size
    // when the line has it.
    std::vector<std::pair<std::string, ParameterDetail>> importParams() const;
};

}  // namespace qor
