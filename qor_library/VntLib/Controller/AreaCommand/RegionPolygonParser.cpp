/*
 * Converts the shape part of polygon regions between text and vertex lists. Signs make the
 * coordinates vary in width, so parse walks the text with a running position instead of computing
 * offsets. The count is an upper limit when reading: a short text or repeated points give fewer
 * vertices, still reported as success.
 */
#include "VntLib/Controller/AreaCommand/RegionPolygonParser.h"

#include <algorithm>

#include "VntLib/Controller/AreaCommand/RegionTextCodec.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

namespace qor {

namespace {
constexpr std::size_t kCountWidth = 3;
constexpr std::size_t kPolygonCoordinateWidth = 4;
constexpr std::size_t kMinimumVertices = 3;
}  // namespace

RegionTypeParser::Parsed RegionPolygonParser::parse(const RegionRecord& base, std::string_view shapeText,
                                                    int rangeResolution) const {
    // A text too short even for the count throws from here, and RegionParser turns that into a
    // failed region.
    const long long count = RegionTextCodec::readUnsigned(shapeText, 0, kCountWidth);
    std::vector<IntPoint> vertices;
    std::size_t pos = kCountWidth;
    for (long long i = 0; i < count; ++i) {
        IntPoint point;
        try {
            point.x = RegionTextCodec::toMillimetres(RegionTextCodec::readSigned(shapeText, pos, kPolygonCoordinateWidth),
                                                     rangeResolution);
            point.y = RegionTextCodec::toMillimetres(RegionTextCodec::readSigned(shapeText, pos, kPolygonCoordinateWidth),
                                                     rangeResolution);
        } catch (const RegionTextTooShort&) {
            // A vertex whose x was read but whose y is missing is dropped whole, since the point
            // is stored only after both reads.
            break;
        }
        // Also reduces the zero padding from merge: an empty polygon is written as three (0, 0)
        // vertices and reads back as one.
        if (std::find(vertices.begin(), vertices.end(), point) == vertices.end()) vertices.push_back(point);
    }
    return {std::make_shared<RegionPolygonRecord>(base, std::move(vertices)), true};
}

std::optional<std::string> RegionPolygonParser::merge(const RegionRecord& region, int rangeResolution) const {
    const auto* polygon = region.as<RegionPolygonRecord>();
    if (!polygon) return std::string();
    const auto& vertices = polygon->vertices();
    std::string text;
    // The count has to include the padding added below, so two vertices are announced as 3. More
    // than 4095 do not fit three digits.
    if (!RegionTextCodec::appendUnsigned(text, static_cast<long long>(std::max(vertices.size(), kMinimumVertices)),
                                         kCountWidth)) {
        return std::nullopt;
    }
    for (const IntPoint& p : vertices) {
        if (!RegionTextCodec::appendSigned(text, RegionTextCodec::toSensorUnits(p.x, rangeResolution),
                                           kPolygonCoordinateWidth) ||
            !RegionTextCodec::appendSigned(text, RegionTextCodec::toSensorUnits(p.y, rangeResolution),
                                           kPolygonCoordinateWidth)) {
            return std::nullopt;
        }
    }
    // One padding vertex is x and y at four digits each, so this literal must change together with
    // kPolygonCoordinateWidth.
    for (std::size_t i = vertices.size(); i < kMinimumVertices; ++i) text.append("00000000");
    return text;
}

}  // namespace qor
