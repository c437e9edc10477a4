#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// The lines of an areas block grouped into areas of layers of region lines.
class Grouping {
public:
    using Layer = std::vector<std::string>;
    using Area = std::vector<Layer>;

    // Areas and layers are numbered by position; the numbers written after the keys
    // are not read. Layers without region lines and areas without layers disappear.
    // The area line repeated before each layer of one area is read once.
    static std::vector<Area> byKey(const std::vector<std::string>& lines,
                                   std::string_view areaKey, std::string_view layerKey);

    // The first `maxAreas` areas as byKey groups them; the areas after them are only counted,
    // into `leftOut`, none of their lines kept.
    struct Limited {
        std::vector<Area> areas;
        std::size_t leftOut = 0;
    };
    static Limited byKey(const std::vector<std::string>& lines, std::string_view areaKey, std::string_view layerKey,
                         std::size_t maxAreas);
};

}  // namespace qor
