#include "File/QlxLog/LogRecordListExtension.h"

namespace qor {

std::int64_t LogRecordListExtension::getDiffTime(std::span<const LogRecord> records,
                                                 std::int64_t fallback, std::int64_t index) {
    const auto size = static_cast<std::int64_t>(records.size());
    if (index < 0 || index + 1 >= size) {
        return fallback;
    }
    const auto i = static_cast<std::size_t>(index);
    // The timestamps come from a file; wrap rather than overflow on absurd values.
    return static_cast<std::int64_t>(
        static_cast<std::uint64_t>(records[i + 1].measurementData.timestamp) -
        static_cast<std::uint64_t>(records[i].measurementData.timestamp));
}

}  // namespace qor
