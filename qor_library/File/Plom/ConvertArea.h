#pragma once

#include "VntLib/Data/Type/Region/RegionRecord.h"

#include <string_view>

namespace qor {

// One region line of an areas block as a region record.
class ConvertArea {
public:
    // A line with at least one point and a known type gives its shape with id =
    // index; any other line gives an empty polygon with that id.
    static MutableRegionPtr logToRecord(std::string_view line, int index, bool multiLayer);
};

}  // namespace qor
