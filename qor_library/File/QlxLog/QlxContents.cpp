#include "File/QlxLog/QlxContents.h"

#include "File/Plom/CreateAreaData.h"
#include "File/Plom/CreateReferenceArea.h"
#include "File/Plom/CreateRegionParam.h"
#include "File/Plom/CreateSensorParameter.h"
#include "File/QlxLog/CreateInfoRecord.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace qor {

void QlxContents::setHeader(Header header) {
    _header = std::move(header);
    _groups.reset();
}

void QlxContents::expectRecords(std::uint64_t parsedBytes, std::uint64_t fileBytes) {
    if (_records.empty() || parsedBytes < kJudgedBytes || parsedBytes >= fileBytes) return;
    const double promised =
        static_cast<double>(_records.size()) * static_cast<double>(fileBytes) / static_cast<double>(parsedBytes);
    // Room is made when the log promises nearly as many records as there is room for, and
    // then a quarter more than it promises: a log's scans may grow longer or shorter as it
    // goes, and an estimate that wavers around the room must not move the records each time.
    if (promised * 1.1 <= static_cast<double>(_records.capacity())) return;
    const double most =
        static_cast<double>(std::min<std::uint64_t>(fileBytes / kMinRecordBytes, kMostExpectedRecords));
    const auto wanted = static_cast<std::size_t>(std::min(promised * 1.25, most));
    if (wanted <= _records.capacity()) return;
    try {
        _records.reserve(wanted);
    } catch (const std::exception&) {
        // Without the room the list grows as it fills.
    }
}

int QlxContents::grouping() const {
    return std::max(_header._tryConvertToInt("[grouping]", 1), 1);
}

StepInfo QlxContents::stepInfo() const {
    return StepInfo{_header.startStep(), _header.endStep(), _header.frontStep(),
                    _header.totalSteps()};
}

void QlxContents::_groupAreas() {
    const auto* lines = _header.areaRecords();
    if (lines == nullptr || lines->front().empty()) {
        _groups = std::vector<Grouping::Area>{};
        return;
    }
    _groups = Grouping::byKey(*lines, "Area", "Layer");
}

std::optional<AreaData> QlxContents::areaData() {
    if (_header.areaRecords() == nullptr) {
        return std::nullopt;
    }
    _groupAreas();
    const bool multiLayer = !_groups->empty() && _groups->front().size() > 1;
    return CreateAreaData::fromFile(*_groups, multiLayer);
}

std::optional<AreaParameterData> QlxContents::areaParams(bool skipFirstArea) {
    if (_header.areaRecords() == nullptr) {
        return std::nullopt;
    }
    if (!_groups) {
        // Reads the same grouping whether or not areaData ran first.
        _groupAreas();
    }
    return CreateRegionParam::fromFile(*_groups, skipFirstArea);
}

std::optional<std::vector<ParameterEntry<ParameterValue>>> QlxContents::sensorParams(
    const std::vector<ParameterDefinition>& definitions) {
    const auto* lines = _header.settingRecords();
    if (lines == nullptr) {
        return std::nullopt;
    }
    return CreateSensorParameter::fromFile(definitions, *lines);
}

std::optional<RawReferenceAreaData> QlxContents::reference(
    const std::vector<std::string>& allowedNames) {
    const auto* lines = _header.referenceRecord();
    if (lines == nullptr) {
        return std::nullopt;
    }
    return CreateReferenceArea::fromFile(allowedNames, *lines);
}

std::vector<InformationRecord> QlxContents::replaceSensorInfo(
    const std::vector<InformationRecord>& records, int maxAreas, int maxRegions,
    int numberOfLayers) const {
    return CreateInfoRecord::formQlx(records, _header.layerMode(), maxAreas, maxRegions,
                                     _header.motorSpeed(), numberOfLayers, stepInfo());
}

}  // namespace qor
