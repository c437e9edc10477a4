/*
 * Assembles the header and the records of a scan log by appending pieces to one string. The header
 * is made of CreateHeader's entries followed by the caller's blocks, a record of the fields
 * CreateBody appends. The order of the calls here is the order in the file. The body overload
 * without a log time only adds the current time and forwards to the other one.
 */
#include "File/QlxLog/GetQlx.h"

#include "File/QlxLog/CreateBody.h"
#include "File/QlxLog/CreateHeader.h"

namespace qor {

std::string GetQlx::header(std::string_view appName, std::string_view appVersion,
                           const VntInformation& information, int grouping,
                           const Blocks& blocks) {
    std::string text;
    text += CreateHeader::appName(appName);
    text += CreateHeader::appVersion(appVersion);
    text += CreateHeader::model(information);
    text += CreateHeader::serialNumber(information);
    text += CreateHeader::firstStep(information);
    text += CreateHeader::lastStep(information);
    text += CreateHeader::frontStep(information);
    text += CreateHeader::minRange(information);
    text += CreateHeader::maxRange(information);
    text += CreateHeader::totalSteps(information);
    text += CreateHeader::motorSpeed(information);
    text += CreateHeader::scanMsec(information);
    text += CreateHeader::tryGrouping(information, grouping);
    text += CreateHeader::tryAuxiliaryOutputs(information);
    text += CreateHeader::tryNumberOfLayer(information);
    text += CreateHeader::tryLayerMode(information);
    text += CreateHeader::captureMode();
    for (const auto& [tag, object] : blocks) {
        // A null object drops its tag too, so the entry is absent on reading. The pointers are
        // only borrowed for the call.
        if (object != nullptr) {
            text += CreateHeader::serialize(tag, *object);
        }
    }
    return text;
}

std::string GetQlx::body(std::int64_t areaNumber, std::int64_t detection,
                         std::span<const int> intensities, bool distanceOnly, std::int64_t layer,
                         int auxiliaryCount, std::span<const int> distances, bool isMultiLayer,
                         std::int64_t timestamp) {
    // The clock is read here only; pass a log time to the other overload to get repeatable text.
    return body(areaNumber, detection, intensities, distanceOnly, layer, auxiliaryCount,
                distances, isMultiLayer, timestamp, LocalDateTime::now());
}

std::string GetQlx::body(std::int64_t areaNumber, std::int64_t detection,
                         std::span<const int> intensities, bool distanceOnly, std::int64_t layer,
                         int auxiliaryCount, std::span<const int> distances, bool isMultiLayer,
                         std::int64_t timestamp, const LocalDateTime& logTime) {
    std::string text;
    // An estimate that saves reallocations, not a limit: 1081 distances reserve 128 + 1081 * 6 =
    // 6614 characters, or 12019 when intensities are written as well.
    text.reserve(128 + distances.size() * (distanceOnly ? 6 : 11));
    CreateBody::timeStamp(text, timestamp);
    CreateBody::logTime(text, logTime);
    CreateBody::scan(text, distances, intensities, distanceOnly);
    CreateBody::areaNumber(text, areaNumber);
    // Has to agree with the header, where a number of layers tells the parser to expect this field
    // in every record.
    if (isMultiLayer) {
        CreateBody::layer(text, layer);
    }
    std::int64_t auxiliary = 0;
    CreateBody::detection(text, auxiliary, auxiliaryCount, detection);
    CreateBody::auxiliary(text, auxiliary, auxiliaryCount);
    return text;
}

}  // namespace qor
