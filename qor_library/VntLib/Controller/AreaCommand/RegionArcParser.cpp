/*
 * Converts the shape part of arc regions between wire text and RegionArcRecord. parse reads radius
 * and two angles at fixed positions, maps the angles from the wire's 0 to 360 degrees to the
 * record's -90 to 270, then settles degenerate arcs. merge runs the same fields in the same order
 * through angleToWire.
 */
#include "VntLib/Controller/AreaCommand/RegionArcParser.h"

#include <cmath>
#include <utility>

#include "Common/Rounding.h"
#include "VntLib/Controller/AreaCommand/RegionTextCodec.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"

namespace qor {

namespace {
constexpr std::size_t kRadiusWidth = 4;
constexpr std::size_t kAngleWidth = 6;
constexpr double kEpsilon = 0.000001;
}  // namespace

// Wire angles above 270 degrees wrap to negative ones: 315000 becomes 315 and then -45, while
// 270000 stays 270.
double RegionArcParser::angleFromWire(long long thousandths) {
    const double degrees = static_cast<double>(thousandths) / 1000.0;
    if (degrees < 0) return -90.0;
    if (degrees > 360) return 270.0;
    if (degrees > 270) return degrees - 360.0;
    return degrees;
}

// NaN counts as 0 and out-of-range angles are clamped before the wrap, so -45 gives 315000. Both
// -90 and 270 give 270000.
long long RegionArcParser::angleToWire(double degrees) {
    double a = degrees;
    if (std::isnan(a)) a = 0;
    if (a < -90) {
        a = -90;
    } else if (a > 270) {
        a = 270;
    }
    if (a < 0) a += 360;
    return roundHalfAway(a * 1000.0);
}

RegionTypeParser::Parsed RegionArcParser::parse(const RegionRecord& base, std::string_view shapeText,
                                                int rangeResolution) const {
    const double radius = RegionTextCodec::toMillimetres(RegionTextCodec::readUnsigned(shapeText, 0, kRadiusWidth),
                                                         rangeResolution);
    double start = angleFromWire(RegionTextCodec::readUnsigned(shapeText, kRadiusWidth, kAngleWidth));
    double end = angleFromWire(RegionTextCodec::readUnsigned(shapeText, kRadiusWidth + kAngleWidth, kAngleWidth));
    if (start < -89.999999) start += 360;
    if (start > end) {
        std::swap(start, end);
    } else if (std::fabs(radius) < kEpsilon) {
        // A zero radius has no usable angles, so a fixed quarter replaces them.
        start = 0;
        end = 90;
    } else if (std::fabs(start - end) < kEpsilon) {
        // Equal angles mean a full circle: -90 to 270 is written as 270000 twice, reads back as
        // 270 and 270, and is restored here.
        start = -90;
        end = 270;
    }
    return {std::make_shared<RegionArcRecord>(base, radius, start, end), true};
}

std::optional<std::string> RegionArcParser::merge(const RegionRecord& region, int rangeResolution) const {
    const auto* arc = region.as<RegionArcRecord>();
    if (!arc) return std::string();
    std::string text;
    if (!RegionTextCodec::appendUnsigned(text, RegionTextCodec::toSensorUnits(arc->radius(), rangeResolution),
                                         kRadiusWidth) ||
        !RegionTextCodec::appendUnsigned(text, angleToWire(arc->startAngle()), kAngleWidth) ||
        !RegionTextCodec::appendUnsigned(text, angleToWire(arc->endAngle()), kAngleWidth)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace qor
