/*
 * Translates a whole region text to a record and back, leaving the shape part to the parser that
 * RegionTypeParserFactory picks for the type. parse reads the fixed head, walks the variable-width
 * shifts to the type code, and hands over what lies between it and the ":". Only free regions go
 * on to the ranges, from which an outline is computed. merge writes the same fields in the same
 * order and gives up at the first value that does not fit.
 */
#include "VntLib/Controller/AreaCommand/RegionParser.h"

#include "AreaPoints/FreePoints.h"
#include "VntLib/Controller/AreaCommand/RegionTextCodec.h"
#include "VntLib/Controller/AreaCommand/RegionTypeParserFactory.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

namespace qor {

namespace {

// The delays and the hysteresis fill positions 0 to 7, so the shift fields start here.
constexpr std::size_t kShiftPosition = 8;
constexpr std::size_t kShiftWidth = 4;
constexpr std::size_t kRangeWidth = 4;

// Steps through whole entries only, so an incomplete one at the end is dropped. At resolution 1,
// "006400C8" gives the single pair {100, 200} when shifted, and {0, 100}, {0, 200} otherwise.
RangeList readRanges(std::string_view text, bool shifted, int rangeResolution) {
    RangeList ranges;
    const std::size_t entry = shifted ? 2 * kRangeWidth : kRangeWidth;
    for (std::size_t pos = 0; pos + entry <= text.size(); pos += entry) {
        if (shifted) {
            ranges.push_back({RegionTextCodec::toMillimetres(RegionTextCodec::hexOrZero(text.substr(pos, kRangeWidth)),
                                                             rangeResolution),
                              RegionTextCodec::toMillimetres(
                                  RegionTextCodec::hexOrZero(text.substr(pos + kRangeWidth, kRangeWidth)),
                                  rangeResolution)});
        } else {
            ranges.push_back({0, RegionTextCodec::toMillimetres(RegionTextCodec::hexOrZero(text.substr(pos, kRangeWidth)),
                                                                rangeResolution)});
        }
    }
    return ranges;
}

}  // namespace

RegionTypeParser::Parsed RegionParser::parse(int regionIndex, std::string_view text,
                                             const VntInformation& information) {
    const int resolution = information.rangeResolution();
    const std::size_t colon = text.find(':');
    // A colon at position 8 or later guarantees that the three fixed fields cut out below lie
    // inside the text.
    if (colon == std::string_view::npos || colon < kShiftPosition) {
        return {std::make_shared<RegionPolygonRecord>(RegionRecord(regionIndex)), false};
    }
    try {
        RegionRecord::Fields fields;
        fields.id = regionIndex;
        fields.onDelay = static_cast<int>(RegionTextCodec::hexOrZero(text.substr(0, 3)));
        fields.offDelay = static_cast<int>(RegionTextCodec::hexOrZero(text.substr(3, 3)));
        fields.hysteresis = static_cast<int>(RegionTextCodec::hexOrZero(text.substr(6, 2)));
        std::size_t pos = kShiftPosition;
        // readSigned moves pos past each field, sign included, so the type code has no fixed
        // place: it stands at 16 without signs and at 17 when one shift carries a sign. X must
        // therefore be read before Y.
        fields.shiftX = RegionTextCodec::toMillimetres(RegionTextCodec::readSigned(text, pos, kShiftWidth), resolution);
        fields.shiftY = RegionTextCodec::toMillimetres(RegionTextCodec::readSigned(text, pos, kShiftWidth), resolution);
        // The type code must stand before the ":".
        if (pos >= colon) throw RegionTextTooShort();
        const RegionType type = toRegionType(text.substr(pos, 1));
        const std::string_view shapeText = text.substr(pos + 1, colon - pos - 1);

        const RegionRecord base(fields);
        auto parsed = RegionTypeParserFactory::create(type).parse(base, shapeText, resolution);
        // Other shapes are complete without the ranges, so whatever follows the ":" is ignored for
        // them.
        if (parsed.record->type() != RegionType::free) return parsed;

        // Skips the ":" and the range marker, which is not examined. The size test matters when
        // the text ends at the colon, where substr would throw std::out_of_range, an exception the
        // handler below does not catch.
        const std::string_view rangeText = colon + 2 <= text.size() ? text.substr(colon + 2) : std::string_view();
        // The ranges must be in the record before FreePoints::get receives it to work out the
        // vertices. The entry layout follows isDetached(), not the marker letter.
        parsed.record->setRange(readRanges(rangeText, parsed.record->isDetached(), resolution));
        auto vertices = FreePoints::get(*parsed.record, information);
        auto region = std::make_shared<RegionPolygonRecord>(*parsed.record, std::move(vertices));
        // Free also when its outline has few points: it is the ranges the sensor holds.
        region->markFree();
        return {region, parsed.ok};
    } catch (const RegionTextTooShort&) {
        return {RegionPolygonRecord::empty(regionIndex), false};
    }
}

// The shifts are converted once, up front, because both their fields and the range layout depend
// on the rounded values. Delays of 10 and 10 with hysteresis 5 and no shift start the text as
// "00A00A05" followed by eight zeros.
std::optional<std::string> RegionParser::merge(const RegionRecord& region, int rangeResolution) {
    std::string text;
    const long long shiftX = RegionTextCodec::toSensorUnits(region.shiftX(), rangeResolution);
    const long long shiftY = RegionTextCodec::toSensorUnits(region.shiftY(), rangeResolution);
    if (!RegionTextCodec::appendUnsigned(text, region.onDelay(), 3) ||
        !RegionTextCodec::appendUnsigned(text, region.offDelay(), 3) ||
        !RegionTextCodec::appendUnsigned(text, region.hysteresis(), 2) ||
        !RegionTextCodec::appendSigned(text, shiftX, kShiftWidth) ||
        !RegionTextCodec::appendSigned(text, shiftY, kShiftWidth)) {
        return std::nullopt;
    }
    text.append(sensorCode(region.type()));
    const auto shape = RegionTypeParserFactory::create(region.type()).merge(region, rangeResolution);
    // Only a missing value is a failure; an empty shape text is valid and is what free regions
    // produce.
    if (!shape) return std::nullopt;
    text.append(*shape);
    text.push_back(':');
    // Whether the sensor sees a shift decides the layout of the ranges, so it
    // is judged on the values as written.
    const bool shifted = shiftX != 0 || shiftY != 0;
    text.push_back(shifted ? 'Y' : 'X');
    text.reserve(text.size() + region.range().size() * (shifted ? 8 : 4));
    for (const RangePair& pair : region.range()) {
        // Near distances are written in the shifted layout only; without a shift they are left out
        // and read back as 0.
        if (shifted && !RegionTextCodec::appendUnsigned(
                           text, RegionTextCodec::toSensorUnits(pair.first, rangeResolution), kRangeWidth)) {
            return std::nullopt;
        }
        if (!RegionTextCodec::appendUnsigned(text, RegionTextCodec::toSensorUnits(pair.second, rangeResolution),
                                             kRangeWidth)) {
            return std::nullopt;
        }
    }
    return text;
}

}  // namespace qor
