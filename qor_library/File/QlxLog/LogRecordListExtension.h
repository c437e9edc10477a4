#pragma once

#include "File/QlxLog/LogRecord.h"

#include <cstdint>
#include <span>

namespace qor {

// Operations on the records of a loaded scan log.
class LogRecordListExtension {
public:
    // The recorded timestamp of record index + 1 minus that of record index; the
    // fallback when either record does not exist.
    static std::int64_t getDiffTime(std::span<const LogRecord> records, std::int64_t fallback,
                                    std::int64_t index);
};

}  // namespace qor
