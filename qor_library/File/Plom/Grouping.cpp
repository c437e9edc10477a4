#include "File/Plom/Grouping.h"

#include "File/NumberText.h"

#include <limits>
#include <optional>
#include <utility>

namespace qor {

std::vector<Grouping::Area> Grouping::byKey(const std::vector<std::string>& lines,
                                            std::string_view areaKey, std::string_view layerKey) {
    return byKey(lines, areaKey, layerKey, std::numeric_limits<std::size_t>::max()).areas;
}

Grouping::Limited Grouping::byKey(const std::vector<std::string>& lines, std::string_view areaKey,
                                  std::string_view layerKey, std::size_t maxAreas) {
    Limited result;
    Area area;
    Layer layer;
    std::optional<std::string_view> lastAreaLine;
    // Past the limit a layer keeps one line, only to tell that it is not empty.
    const auto full = [&] { return result.areas.size() >= maxAreas; };

    const auto closeLayer = [&] {
        if (!layer.empty()) {
            area.push_back(std::move(layer));
        }
        layer = Layer{};
    };
    const auto closeArea = [&] {
        if (!area.empty()) {
            if (full()) {
                ++result.leftOut;
            } else {
                result.areas.push_back(std::move(area));
            }
        }
        area = Area{};
    };

    for (const auto& line : lines) {
        if (NumberText::trim(line).empty()) {
            continue;
        }
        if (line.starts_with(areaKey)) {
            if (lastAreaLine && *lastAreaLine == line) {
                continue;
            }
            closeLayer();
            closeArea();
            lastAreaLine = line;
            continue;
        }
        if (line.starts_with(layerKey)) {
            closeLayer();
            continue;
        }
        if (full() && !layer.empty()) {
            continue;
        }
        layer.push_back(line);
    }
    // The last area is kept whenever it has a layer, also when its last layer is
    // empty, as every earlier area is.
    closeLayer();
    closeArea();
    return result;
}

}  // namespace qor
