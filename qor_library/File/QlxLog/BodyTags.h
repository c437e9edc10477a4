#pragma once

#include <optional>
#include <string_view>

namespace qor {

// The fields of a scan-log record, in declaration order. Only the values with a
// bracketed text are tags; the separators, unknown and newLine are not.
enum class BodyTags {
    timeStamp,
    logTime,
    scan,
    intensitySeparator,
    stepSeparator,
    areaNumber,
    layer,
    detection,
    auxiliary,
    unknown,
    newLine,
};

std::string_view bodyTagText(BodyTags tag);

// The tag whose text the line is exactly, or none.
std::optional<BodyTags> bodyTagOf(std::string_view line);

// True when the line is exactly the text of one record tag.
inline bool isBodyTag(std::string_view line) {
    return bodyTagOf(line).has_value();
}

}  // namespace qor
