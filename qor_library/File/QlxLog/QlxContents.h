#pragma once

#include "File/Plom/Grouping.h"
#include "File/Plom/IContents.h"
#include "File/QlxLog/Header.h"
#include "File/QlxLog/LogRecord.h"
#include "VntLib/Data/Information/InformationRecord.h"
#include "VntLib/Data/Type/Region/StepInfo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qor {

// A loaded scan log: the header the parse worker sent last and the records it
// delivered, also seen as settings (areas, region and sensor parameters, reference
// area from the header's blocks).
class QlxContents : public IContents {
public:
    void setHeader(Header header);
    void addRecord(LogRecord record) { _records.push_back(std::move(record)); }
    // Makes room for the records the whole log will hold, judged from those of its first
    // `parsedBytes` out of `fileBytes`, once at least kJudgedBytes were parsed: the records
    // of a large log are then moved once, while few, instead of each time the list
    // doubles (hundreds of thousands of records, tens of megabytes, moved on the thread
    // that shows the log). Room that is never used is never written either. Nothing
    // happens when there is room already or nothing to judge from.
    void expectRecords(std::uint64_t parsedBytes, std::uint64_t fileBytes);
    std::size_t recordCapacity() const { return _records.capacity(); }
    static constexpr std::uint64_t kJudgedBytes = std::uint64_t{1} << 20;
    // No record takes fewer bytes of the file, and room is made for no more than
    // kMostExpectedRecords (a log with more grows as it fills): a file whose size promises
    // more than it holds (a sparse one, say) makes no room beyond those bounds.
    static constexpr std::uint64_t kMinRecordBytes = 32;
    static constexpr std::size_t kMostExpectedRecords = std::size_t{1} << 22;

    const Header& header() const { return _header; }
    std::span<const LogRecord> records() const { return _records; }
    bool hasRecords() const { return !_records.empty(); }
    // Hands the records over and leaves none: a large log is held once, by whoever
    // replays it, and never copied.
    std::vector<LogRecord> takeRecords() { return std::exchange(_records, {}); }

    // "[grouping]", 1 when missing (or below 1, which no writer produces).
    int grouping() const;
    int scanMsec() const { return _header.scanMsec(); }
    std::string model() const { return _header.model(); }
    int motorSpeed() const { return _header.motorSpeed(); }
    int layerMode() const { return _header.layerMode(); }
    StepInfo stepInfo() const;

    // None without an "[areaRecord]" block; no areas when the block begins with an
    // empty line. Keeps the grouped lines for areaParams.
    std::optional<AreaData> areaData() override;
    // None without an "[areaRecord]" block.
    std::optional<AreaParameterData> areaParams(bool skipFirstArea) override;
    std::optional<std::vector<ParameterEntry<ParameterValue>>> sensorParams(
        const std::vector<ParameterDefinition>& definitions) override;
    std::optional<RawReferenceAreaData> reference(
        const std::vector<std::string>& allowedNames) override;

    // The model's information records with the log's geometry, motor speed and layer
    // mode and the given counts.
    std::vector<InformationRecord> replaceSensorInfo(const std::vector<InformationRecord>& records,
                                                     int maxAreas, int maxRegions,
                                                     int numberOfLayers) const;

private:
    void _groupAreas();

    Header _header;
    std::vector<LogRecord> _records;
    std::optional<std::vector<Grouping::Area>> _groups;
};

}  // namespace qor
