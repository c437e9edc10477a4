/*
 * Reads a region line into plain values and hands them on in two forms. fromLine fills the record
 * through FileAreaParser; import then makes the base region from the shift and timing values,
 * while importParams gives the same timing values as named hexadecimal texts. The type depends on
 * the point count as well as on the code, so points are read first.
 */
#include "File/Plom/FileAreaRecord.h"

#include "File/NumberText.h"
#include "File/Plom/FileAreaParser.h"
#include "VntLib/Data/Type/Region/RegionParameterEnum.h"

#include <cstdint>

namespace qor {

namespace {

// A missing field and one that is not an int both give 0, so callers cannot tell them apart.
int intField(const FileAreaParser& parser, std::string_view key) {
    const auto text = parser.value(key);
    return text ? NumberText::parseInt(*text).value_or(0) : 0;
}

std::string hexText(int value) {
    // Lower-case hexadecimal without leading zeros, "-" in front of a negative value.
    const std::int64_t wide = value;
    const std::uint64_t magnitude =
        wide < 0 ? static_cast<std::uint64_t>(-wide) : static_cast<std::uint64_t>(wide);
    static constexpr char digits[] = "0123456789abcdef";
    std::string reversed;
    std::uint64_t rest = magnitude;
    // Digits come out lowest first: -26 has magnitude 26, giving "a" then "1", and the reversed
    // copy makes "-1a". The do loop runs at least once, so 0 gives "0".
    do {
        reversed += digits[rest % 16];
        rest /= 16;
    } while (rest != 0);
    std::string text = wide < 0 ? "-" : "";
    text.append(reversed.rbegin(), reversed.rend());
    return text;
}

}  // namespace

std::optional<RegionType> FileAreaRecord::typeOf(std::string_view code, std::size_t pointCount) {
    if (code == "1") return RegionType::arc;
    if (code == "2") return RegionType::rectangle;
    // 30 points still make a polygon and 31 make a free region; fromLine counts the parsed points,
    // repeated ones included.
    if (code == "3") return pointCount > 30 ? RegionType::free : RegionType::polygon;
    if (code == "17") return RegionType::fan;
    if (code == "18") return RegionType::straight;
    if (code == "19") return RegionType::ratio;
    return std::nullopt;
}

FileAreaRecord FileAreaRecord::fromLine(std::string_view line) {
    const FileAreaParser parser(line);
    FileAreaRecord record;
    record.points = parser.points();
    record.ranges = parser.ranges();
    if (const auto code = parser.value(FileAreaParser::kType)) {
        record.type = typeOf(*code, record.points.size());
    }
    record.onDelay = intField(parser, FileAreaParser::kOnDelay);
    record.offDelay = intField(parser, FileAreaParser::kOffDelay);
    record.hysteresis = intField(parser, FileAreaParser::kHysteresis);
    // A field that is present but not numeric sets 0, while a missing field leaves none.
    // importParams relies on the difference to decide whether to add the parameter.
    if (const auto text = parser.value(FileAreaParser::kMinDetectSize)) {
        record.minDetectSize = NumberText::parseInt(*text).value_or(0);
    }
    if (const auto text = parser.value(FileAreaParser::kShift)) {
        record.shift = FileAreaParser::parsePoint(*text).value_or(IntPoint{});
    }
    if (const auto text = parser.value(FileAreaParser::kShape)) {
        std::size_t start = 0;
        while (start <= text->size()) {
            const std::size_t end = text->find(FileAreaParser::kPairSeparator, start);
            const auto piece = text->substr(
                start, end == std::string_view::npos ? std::string_view::npos : end - start);
            // An unreadable number becomes 0.0 instead of being skipped, so the numbers after it
            // keep their positions. An empty field therefore gives one 0.0, not an empty list.
            record.shape.push_back(NumberText::parseReal(piece).value_or(0.0));
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
    }
    return record;
}

RegionRecord FileAreaRecord::import(int index, bool multiLayer) const {
    RegionRecord::Fields fields;
    fields.id = index;
    // For a multi-layer file the timing values stay out of the region; importParams still gives
    // them from the same record.
    fields.hysteresis = multiLayer ? 0 : hysteresis;
    fields.offDelay = multiLayer ? 0 : offDelay;
    fields.onDelay = multiLayer ? 0 : onDelay;
    fields.shiftX = shift.x;
    fields.shiftY = shift.y;
    return RegionRecord(fields);
}

std::vector<std::pair<std::string, ParameterDetail>> FileAreaRecord::importParams() const {
    std::vector<std::pair<std::string, ParameterDetail>> params;
    const auto add = [&](RegionParameterEnum key, int value) {
        const std::string name(parameterName(key));
        // The name is stored both as the key and inside the detail. A delay of 250 is written as
        // "fa".
        params.emplace_back(name, ParameterDetail{name, hexText(value)});
    };
    add(RegionParameterEnum::onDelay, onDelay);
    add(RegionParameterEnum::offDelay, offDelay);
    add(RegionParameterEnum::hysteresis, hysteresis);
    if (minDetectSize) {
        add(RegionParameterEnum::minDetectSize, *minDetectSize);
    }
    return params;
}

}  // namespace qor
