#pragma once

#include <memory>
#include <span>
#include <vector>

#include "File/QlxLog/LogRecord.h"

namespace app {

// The read-only records of a loaded scan log; copies share them. The records of a
// log no longer held are freed on a worker thread, never by the thread that drops
// the last copy.
class LogData {
public:
    LogData() : _records(std::make_shared<const std::vector<qor::LogRecord>>()) {}
    explicit LogData(std::vector<qor::LogRecord> records);

    static LogData initialValue() { return LogData(); }

    std::span<const qor::LogRecord> records() const { return *_records; }
    int length() const { return static_cast<int>(_records->size()); }
    bool isEmpty() const { return _records->empty(); }
    const qor::LogRecord& operator[](int index) const { return (*_records)[static_cast<std::size_t>(index)]; }

private:
    std::shared_ptr<const std::vector<qor::LogRecord>> _records;
};

}  // namespace app
