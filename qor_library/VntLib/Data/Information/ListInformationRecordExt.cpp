/*
 * Looks up a hexadecimal number in a plain record list by linear search.
 */
#include "VntLib/Data/Information/ListInformationRecordExt.h"

#include <limits>

#include "VntLib/Data/Parameter/ParameterType.h"

namespace qor {

int ListInformationRecordExt::gets(const std::vector<InformationRecord>& records, int defaultValue,
                                   std::string_view key) {
    for (const auto& record : records) {
        if (record.key != key) continue;
        const auto value = ParameterType::_toIntValue(record.value, 16);
        // The first record with the key decides: if its text is unreadable or outside int, the
        // default is returned and later duplicates are not tried.
        if (!value || *value > std::numeric_limits<int>::max() || *value < std::numeric_limits<int>::min()) {
            return defaultValue;
        }
        return static_cast<int>(*value);
    }
    return defaultValue;
}

}  // namespace qor
