#pragma once

#include "VntLib/Data/Type/Region/RegionType.h"

#include <string_view>

namespace qor {

// Shape codes of region lines in project files and scan-log headers.
class RegionIndexExtension {
public:
    // arc "1", rectangle "2", polygon and free "3", fan "17", straight "18", ratio "19".
    static std::string_view logText(RegionType type);
};

}  // namespace qor
