/*
 * Converts the shape part of rectangle regions to two corner points and back. Both directions use
 * the order x1, y1, x2, y2, and the optional signs mean that each field is found only by reading
 * the one before it.
 */
#include "VntLib/Controller/AreaCommand/RegionRectParser.h"

#include "VntLib/Controller/AreaCommand/RegionTextCodec.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"

namespace qor {

namespace {
constexpr std::size_t kRectCoordinateWidth = 4;
}

RegionTypeParser::Parsed RegionRectParser::parse(const RegionRecord& base, std::string_view shapeText,
                                                 int rangeResolution) const {
    int values[4] = {0, 0, 0, 0};
    std::size_t pos = 0;
    try {
        for (int& v : values) {
            v = RegionTextCodec::toMillimetres(RegionTextCodec::readSigned(shapeText, pos, kRectCoordinateWidth),
                                               rangeResolution);
        }
    } catch (const RegionTextTooShort&) {
        // Values read before the text ran out are discarded, and the rectangle built from the base
        // alone still counts as success.
        return {std::make_shared<RegionRectRecord>(base), true};
    }
    return {std::make_shared<RegionRectRecord>(base, IntPoint{values[0], values[1]}, IntPoint{values[2], values[3]}),
            true};
}

std::optional<std::string> RegionRectParser::merge(const RegionRecord& region, int rangeResolution) const {
    const auto* rect = region.as<RegionRectRecord>();
    if (!rect) return std::string();
    std::string text;
    // Corners (-100, 0) and (100, 200) at resolution 1 give "-00640000006400C8".
    for (const int v : {rect->vertex1().x, rect->vertex1().y, rect->vertex2().x, rect->vertex2().y}) {
        if (!RegionTextCodec::appendSigned(text, RegionTextCodec::toSensorUnits(v, rangeResolution), kRectCoordinateWidth)) {
            return std::nullopt;
        }
    }
    return text;
}

}  // namespace qor
