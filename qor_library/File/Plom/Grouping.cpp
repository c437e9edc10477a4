#include "File/Plom/Grouping.h"

#include "File/NumberText.h"

#include <optional>
#include <utility>

namespace qor {

std::vector<Grouping::Area> Grouping::byKey(const std::vector<std::string>& lines,
                                            std::string_view areaKey, std::string_view layerKey) {
    std::vector<Area> result;
    Area area;
    Layer layer;
    std::optional<std::string_view> lastAreaLine;

    const auto closeLayer = [&] {
        if (!layer.empty()) {
            area.push_back(std::move(layer));
        }
        layer = Layer{};
    };
    const auto closeArea = [&] {
        if (!area.empty()) {
            result.push_back(std::move(area));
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
        layer.push_back(line);
    }
    // The last area is kept whenever it has a layer, also when its last layer is
    // empty, as every earlier area is.
    closeLayer();
    closeArea();
    return result;
}

}  // namespace qor
