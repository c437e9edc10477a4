/*
 * Builds the area tree from grouped region lines, walking areas, layers and lines in order, with
 * the position at each level serving as the id.
 */
#include "File/Plom/CreateAreaData.h"

#include "File/Plom/ConvertArea.h"

namespace qor {

AreaData CreateAreaData::fromFile(const std::vector<Grouping::Area>& groups, bool multiLayer) {
    std::vector<AreaRecord> areas;
    areas.reserve(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        std::vector<LayerRecord> layers;
        layers.reserve(groups[i].size());
        for (std::size_t j = 0; j < groups[i].size(); ++j) {
            const auto& lines = groups[i][j];
            std::vector<RegionPtr> regions;
            regions.reserve(lines.size());
            for (std::size_t k = 0; k < lines.size(); ++k) {
                // A line that cannot be read still adds an empty polygon, so region k keeps
                // matching line k.
                regions.push_back(ConvertArea::logToRecord(lines[k], static_cast<int>(k), multiLayer));
            }
            layers.emplace_back(static_cast<int>(j), regions);
        }
        areas.emplace_back(static_cast<int>(i), layers);
    }
    return AreaData(std::move(areas));
}

}  // namespace qor
