/*
 * Sorts the lines of a reference block into layers and named integer parameters. A line is split
 * at its single "=", tested for the layer prefix first, and only then matched against the allowed
 * names. Lines that fit neither form are dropped without an error.
 */
#include "File/Plom/CreateReferenceArea.h"

#include "File/NumberText.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace qor {

namespace {

// The two parts of a line that holds exactly one "=".
std::optional<std::pair<std::string_view, std::string_view>> splitOnce(std::string_view line) {
    // "a=5" gives "a" and "5"; "a" and "a=b=5" both give none.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos ||
        line.find('=', equals + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{line.substr(0, equals), line.substr(equals + 1)};
}

}  // namespace

RawReferenceAreaData CreateReferenceArea::fromFile(const std::vector<std::string>& allowedNames,
                                                   const std::vector<std::string>& lines) {
    RawReferenceAreaData data;
    for (const auto& line : lines) {
        if (line.empty()) {
            continue;
        }
        const auto parts = splitOnce(line);
        // A line with this prefix ends here even when no layer came out of it, so it never reaches
        // the name check.
        if (line.starts_with("steps")) {
            if (parts) {
                if (auto layer = ReferenceLayerRecord::fromCommand(parts->second)) {
                    data.layers.push_back(std::move(*layer));
                }
            }
            continue;
        }
        if (!parts) {
            continue;
        }
        const auto& [name, valueText] = *parts;
        if (std::find(allowedNames.begin(), allowedNames.end(), name) == allowedNames.end()) {
            continue;
        }
        if (const auto value = NumberText::parseInteger(valueText)) {
            data.parameters.emplace_back(std::string(name), *value);
        }
    }
    return data;
}

}  // namespace qor
