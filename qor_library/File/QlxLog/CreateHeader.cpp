/*
 * Turns a sensor's properties and the recording's settings into the text entries of a scan-log
 * header. A builder picks the tag, renders its value as text and hands both to _setKeyValue, which
 * puts them on separate lines. Nothing is kept between calls, so the order of entries is whatever
 * order the caller appends them in. Entries that need a multi-layer sensor come back as empty text
 * for other sensors, so the results can be appended without a test.
 */
#include "File/QlxLog/CreateHeader.h"

#include "File/NumberText.h"
#include "Common/Rounding.h"

#include <limits>

namespace qor {

namespace {

// Also handed to the serialized objects, so that blocks and simple entries share one line ending.
constexpr std::string_view kHeaderNewLine = "\r\n";

}  // namespace

// The name "abc" under appName gives "[appName]\r\nabc\r\n". Pass false for newLine when the value
// already ends with its own line break.
std::string CreateHeader::_setKeyValue(HeaderTags tag, std::string_view value, bool newLine) {
    std::string text(headerTagText(tag));
    text += kHeaderNewLine;
    text += value;
    if (newLine) {
        text += kHeaderNewLine;
    }
    return text;
}

std::string CreateHeader::appName(std::string_view name) {
    return _setKeyValue(HeaderTags::appName, name);
}

std::string CreateHeader::appVersion(std::string_view version) {
    return _setKeyValue(HeaderTags::appVersion, version);
}

std::string CreateHeader::model(const VntInformation& information) {
    return _setKeyValue(HeaderTags::model, information.productName());
}

std::string CreateHeader::serialNumber(const VntInformation& information) {
    return _setKeyValue(HeaderTags::serialNumber, information.serialNumber());
}

std::string CreateHeader::firstStep(const VntInformation& information) {
    return _setKeyValue(HeaderTags::startStep, NumberText::integer(information.firstStep()));
}

std::string CreateHeader::lastStep(const VntInformation& information) {
    return _setKeyValue(HeaderTags::endStep, NumberText::integer(information.lastStep()));
}

std::string CreateHeader::frontStep(const VntInformation& information) {
    return _setKeyValue(HeaderTags::frontStep, NumberText::integer(information.frontStep()));
}

std::string CreateHeader::minRange(const VntInformation& information) {
    return _setKeyValue(HeaderTags::minDistance, NumberText::integer(information.minRange()));
}

std::string CreateHeader::maxRange(const VntInformation& information) {
    return _setKeyValue(HeaderTags::maxDistance, NumberText::integer(information.maxRange()));
}

std::string CreateHeader::totalSteps(const VntInformation& information) {
    return _setKeyValue(HeaderTags::totalSteps, NumberText::integer(information.totalSteps()));
}

std::string CreateHeader::motorSpeed(const VntInformation& information) {
    return _setKeyValue(HeaderTags::motorSpeed, NumberText::integer(information.motorSpeed()));
}

int CreateHeader::scanPeriodMsec(int motorSpeed) {
    // Keeps the division below away from zero and from a negative period.
    if (motorSpeed <= 0) {
        return kFallbackScanMsec;
    }
    // The cast keeps the fraction of the turns per second: 650 gives 10.83 turns and 92 ms, where
    // integer division would give 10 turns and 100 ms.
    return truncateToInt(1000.0 / (static_cast<double>(motorSpeed) / 60.0));
}

std::string CreateHeader::scanMsec(const VntInformation& information) {
    return _setKeyValue(HeaderTags::scanMsec,
                        NumberText::integer(scanPeriodMsec(information.motorSpeed())));
}

std::string CreateHeader::tryGrouping(const VntInformation& information, int grouping) {
    // Without the entry, Header::grouping falls back to 1 on reading.
    if (!information.supportsMultiLayer()) {
        return "";
    }
    return _setKeyValue(HeaderTags::grouping, NumberText::integer(grouping));
}

std::string CreateHeader::tryAuxiliaryOutputs(const VntInformation& information) {
    std::string names;
    for (const auto& name : information.auxiliaryOutputs()) {
        if (name.empty()) {
            continue;
        }
        // Tests the text built so far, not the position in the list, so skipped empty names leave
        // no stray separator: "a", "", "b" gives "a;b".
        if (!names.empty()) {
            names += headerTagText(HeaderTags::auxiliaryOutputsSeparator);
        }
        names += name;
    }
    // Written even when there are no names, with an empty value line.
    return _setKeyValue(HeaderTags::auxiliaryOutputs, names);
}

std::string CreateHeader::tryNumberOfLayer(const VntInformation& information) {
    // The entry's presence matters to the reader: QlxParser takes it as the sign that the records
    // carry a layer field.
    if (!information.supportsMultiLayer()) {
        return "";
    }
    return _setKeyValue(HeaderTags::numberOfLayers,
                        NumberText::integer(information.numberOfLayers()));
}

std::string CreateHeader::tryLayerMode(const VntInformation& information) {
    if (!information.supportsMultiLayer()) {
        return "";
    }
    return _setKeyValue(HeaderTags::layerMode, NumberText::integer(information.layerMode()));
}

std::string CreateHeader::captureMode() {
    return _setKeyValue(HeaderTags::captureMode, kCaptureMode);
}

std::string CreateHeader::serialize(HeaderTags tag, const ISerializable& object) {
    std::string lines = object.serialize(kHeaderNewLine);
    lines += kHeaderNewLine;
    // The break that closes the block is already in lines, so false keeps a second one from being
    // added.
    return _setKeyValue(tag, lines, false);
}

}  // namespace qor
