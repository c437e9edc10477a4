/*
 * Gives header tags their texts and recognises tag lines by comparing them with the same table.
 */
#include "File/QlxLog/HeaderTags.h"

#include <array>

namespace qor {

namespace {

// Indexed by the enumerator's value, so order and count must follow HeaderTags exactly.
constexpr std::array<std::string_view, 24> kTexts = {
    "[appName]",      "[appVersion]",   "[model]",         "[serialNumber]",
    "[startStep]",    "[endStep]",      "[frontStep]",     "[minDistance]",
    "[maxDistance]",  "[totalSteps]",   "[motorSpeed]",    "[scanMsec]",
    "[auxiliaryOutputs]", ";",          "[captureMode]",   "[areaRecord]",
    ",",              "|",              "[settingRecord]", "[grouping]",
    "[numberOfLayers]", "[layerMode]",  "[referenceAreaRecord]", "\r\n",
};

}  // namespace

std::string_view headerTagText(HeaderTags tag) {
    return kTexts[static_cast<std::size_t>(tag)];
}

bool isHeaderTag(std::string_view line) {
    // Keeps the separators and the line break, which share the table, from passing as tags, and
    // spares most value lines the search.
    if (line.size() < 3 || line.front() != '[') {
        return false;
    }
    for (const auto text : kTexts) {
        if (text == line) {
            return true;
        }
    }
    return false;
}

}  // namespace qor
