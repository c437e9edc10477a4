/*
 * Collects region parameters per area, reading only the first layer of each group.
 */
#include "File/Plom/CreateRegionParam.h"

#include "File/Plom/ConvertRegionParam.h"

namespace qor {

AreaParameterData CreateRegionParam::fromFile(const std::vector<Grouping::Area>& groups,
                                              bool skipFirstArea) {
    std::vector<AreaParameterRecord> areas;
    // The index starts at 1 rather than being shifted later, so the area number passed on stays
    // the group's position.
    for (std::size_t i = skipFirstArea ? 1 : 0; i < groups.size(); ++i) {
        AreaParameterRecord area;
        // An area without layers still adds a record, with no regions, which keeps later records
        // in place.
        if (!groups[i].empty()) {
            const auto& firstLayer = groups[i].front();
            area.regions.reserve(firstLayer.size());
            for (std::size_t j = 0; j < firstLayer.size(); ++j) {
                area.regions.push_back(ConvertRegionParam::logToRecord(
                    firstLayer[j], static_cast<int>(i), static_cast<int>(j)));
            }
        }
        areas.push_back(std::move(area));
    }
    return AreaParameterData(std::move(areas));
}

}  // namespace qor
