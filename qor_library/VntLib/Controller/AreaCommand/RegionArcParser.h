#pragma once

#include "VntLib/Controller/AreaCommand/RegionTypeParser.h"

namespace qor {

// Arcs ("A"): radius (4 hex), start and end angle (6 hex each, thousandths of
// a degree, from 0 to 360000 on the wire).
class RegionArcParser : public RegionTypeParser {
public:
    Parsed parse(const RegionRecord& base, std::string_view shapeText, int rangeResolution) const override;
    std::optional<std::string> merge(const RegionRecord& region, int rangeResolution) const override;

    // A wire angle (thousandths of a degree) in degrees as the arc holds it.
    static double angleFromWire(long long thousandths);
    // An angle in degrees as the wire carries it.
    static long long angleToWire(double degrees);
};

}  // namespace qor
