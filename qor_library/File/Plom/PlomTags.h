#pragma once

#include <string_view>

namespace qor {

// The sections of a project file written after the information section.
enum class PlomTags { settings, areas, referenceArea };

// "[Settings]", "[Areas]", "[ReferenceArea]".
constexpr std::string_view plomTagHeader(PlomTags tag) {
    switch (tag) {
        case PlomTags::settings: return "[Settings]";
        case PlomTags::areas: return "[Areas]";
        case PlomTags::referenceArea: return "[ReferenceArea]";
    }
    return "";
}

}  // namespace qor
