#pragma once

#include "File/LocalDateTime.h"
#include "File/QlxLog/BodyTags.h"
#include "File/QlxLog/LogRecord.h"
#include "VntLib/Data/ReadOnlyList.h"
#include "VntLib/Data/Type/Region/StepInfo.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace qor {

class ScanReadAhead;
class ScanStorageSupply;

// The fields the recorder writes in every record of a log besides timestamp, log time, scan,
// area number and detection, as its header tells: [layer] for a sensor with layers,
// [auxiliary] for one with auxiliary outputs.
struct WrittenRecordFields {
    bool layer = false;
    bool auxiliary = false;
};

// The records of a scan log, read line by line. A record closes when one of its tags
// repeats (or at finish); it is produced only when it holds a timestamp, a log time
// and a non-empty scan. An incomplete record is dropped with all its values, so no
// record ever carries values of another.
class Body {
public:
    // The most zeros the padding before the first step or after the last step adds to
    // one scan; keeps a header with absurd step numbers from exhausting memory.
    static constexpr std::int64_t kMaxPaddingSteps = 1 << 16;

    static constexpr const char* kDateTimeError = "The text could not convert into DateTime format.";

    // grouping below 1 is read as 1.
    Body(const StepInfo& stepInfo, bool hasAuxiliary, int grouping, WrittenRecordFields written = {});

    // Raises std::runtime_error for a log time that does not parse and
    // IndexOutOfRangeError for a scan item without its intensity; the record being
    // filled keeps what it held before the failing line.
    void add(std::string_view line);

    // Closes the last record. A file cut off inside its last record (a power loss or a
    // kill while writing) leaves that record short of fields: it is left out, not read
    // with zeros in their place, and endsInsideRecord() tells so. The last record is
    // whole when no tag waits for its value and it has every field the record before
    // it had; the only record, every field the recorder writes in each record (the five
    // written for every sensor and the WrittenRecordFields given).
    void finish();
    bool endsInsideRecord() const { return _endsInsideRecord; }

    bool hasRecords() const { return !_records.empty(); }
    std::size_t recordCount() const { return _records.size(); }
    std::optional<LogRecord> removeFirstRecord();

    int grouping() const { return _grouping; }
    // Scans are kept in `supply`'s storage from now on (null: each in an array of its
    // own). The supply must outlive this body or be replaced first.
    void setStorage(ScanStorageSupply* supply) { _storage = supply; }
    // Scan lines found in `readAhead` are taken from there instead of being read again
    // (null: every scan is read here). Must outlive this body or be replaced first.
    void setReadAhead(const ScanReadAhead* readAhead) { _readAhead = readAhead; }
    const StepInfo& stepInfo() const { return _stepInfo; }
    bool hasAuxiliary() const { return _hasAuxiliary; }

    // The scan data line as distances and intensities, padded with zeros before the
    // first step and after the last step.
    void _parseScanData(std::string_view line, std::vector<int>& distances,
                        std::vector<int>& intensities);
    // The same without changing the body, so several threads may read scans at once;
    // `itemsHint` is only the room made for the items. Gives the number of items read.
    std::size_t readScan(std::string_view line, std::vector<int>& distances,
                         std::vector<int>& intensities, std::size_t itemsHint) const;
    // The lists a record keeps of a scan read into `distances` and `intensities`: in
    // `supply`'s storage, or (null) in arrays of their own, which are then moved out.
    static std::pair<ReadOnlyList<int>, ReadOnlyList<int>> keepScan(ScanStorageSupply* supply,
                                                                    std::vector<int>& distances,
                                                                    std::vector<int>& intensities);

private:
    struct BodyBuffer {
        std::optional<std::int64_t> timestamp;
        std::optional<LocalDateTime> logTime;
        ReadOnlyList<int> distances;
        ReadOnlyList<int> intensities;
        std::optional<int> areaNumber;
        int layer = 0;
        std::optional<int> detection;
        int auxiliary = 0;
        unsigned seenTags = 0;
        std::optional<BodyTags> pendingTag;
    };

    static int _tagBit(BodyTags tag);
    void _store(BodyTags tag, std::string_view value);
    void _tryEnqueueRecord();

    StepInfo _stepInfo;
    bool _hasAuxiliary;
    int _grouping;
    WrittenRecordFields _written;
    ScanStorageSupply* _storage = nullptr;
    const ScanReadAhead* _readAhead = nullptr;
    // Items of the last scan read: the room made for the next one.
    std::size_t _itemsBefore = 0;
    // With a storage supply, scans are read into these and then copied to the supply.
    std::vector<int> _readDistances;
    std::vector<int> _readIntensities;
    BodyBuffer _buffer;
    std::deque<LogRecord> _records;
    // The tags of the last record produced, 0 before the first.
    unsigned _recordTags = 0;
    bool _endsInsideRecord = false;
};

}  // namespace qor
