#pragma once

#include <string_view>
#include <vector>

#include "VntLib/Data/Information/InformationRecord.h"

namespace qor {

// Operations on a plain list of information records.
class ListInformationRecordExt {
public:
    // The value of the first record with the key, read as a hexadecimal number;
    // the default when no record has the key or its text is not hexadecimal.
    static int gets(const std::vector<InformationRecord>& records, int defaultValue, std::string_view key);
};

}  // namespace qor
