/*
 * Translates record tags to their text and back through one table, so both directions share a
 * spelling.
 */
#include "File/QlxLog/BodyTags.h"

#include <array>

namespace qor {

namespace {

// Indexed by the enum's value, so the order must match BodyTags.
constexpr std::array<std::string_view, 11> kTexts = {
    "[timestamp]", "[logtime]", "[scan]", "|", ";", "[areaNumber]", "[layer]",
    "[detection]", "[auxiliary]", "", "\r\n",
};

}  // namespace

std::string_view bodyTagText(BodyTags tag) {
    return kTexts[static_cast<std::size_t>(tag)];
}

std::optional<BodyTags> bodyTagOf(std::string_view line) {
    // Keeps the separator, empty and newline entries from matching as tags.
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        if (kTexts[i] == line) {
            return static_cast<BodyTags>(i);
        }
    }
    return std::nullopt;
}

}  // namespace qor
