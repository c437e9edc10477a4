#pragma once

#include <string_view>
#include <vector>

#include "VntLib/Data/Information/InformationRecord.h"

namespace qor {

// Information reply data: records "key,type=value" separated by ":".
class INParser {
public:
    static std::vector<InformationRecord> parse(std::string_view data);
};

}  // namespace qor
