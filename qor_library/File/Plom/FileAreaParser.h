#pragma once

#include "VntLib/Data/Type/Region/Pair.h"
#include "VntLib/Utility/IntPoint.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// One region line of an areas block split into its fields:
// Type=3:Id=0:OnDelay=0:...:Shift=0,0:Points=0,0|100,0|100,100
class FileAreaParser {
public:
    static constexpr std::string_view kPoints = "Points";
    static constexpr std::string_view kType = "Type";
    static constexpr std::string_view kOnDelay = "OnDelay";
    static constexpr std::string_view kOffDelay = "OffDelay";
    static constexpr std::string_view kHysteresis = "Hysteresis";
    static constexpr std::string_view kMinDetectSize = "MinDetectSize";
    static constexpr std::string_view kShift = "Shift";
    static constexpr std::string_view kShape = "Shape";
    static constexpr std::string_view kRanges = "Ranges";
    static constexpr char kFieldSeparator = ':';
    static constexpr char kPairSeparator = ',';
    static constexpr char kPointSeparator = '|';
    static constexpr char kNearFarSeparator = '/';

    // Each ":" part is key "=" value (the value is everything after the first "=");
    // a later part with the same key replaces the earlier, a part without "=" is
    // skipped.
    // The parser keeps views into the line, which must outlive it.
    explicit FileAreaParser(std::string_view line);

    std::optional<std::string_view> value(std::string_view key) const;

    // The points of the "Points" field; a piece that is not two integers "x,y" is
    // skipped.
    std::vector<IntPoint> points() const;

    // The "Ranges" field: one pair per ","-separated entry, "far" or "near/far"; none when the
    // field is missing or any entry is not of that form.
    std::optional<RangeList> ranges() const;

    // "x,y" as an integer point, none unless both are integers.
    static std::optional<IntPoint> parsePoint(std::string_view text);

private:
    std::map<std::string, std::string_view, std::less<>> _fields;
};

}  // namespace qor
