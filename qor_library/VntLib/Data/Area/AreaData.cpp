/*
 * Builds, indexes and copies the list of areas, and collects the vertices of them all. The work on
 * one area is left to AreaRecord; the loops here keep list order, so position i in a result
 * belongs to area i. Both index operators check the position before the cast to std::size_t.
 */
#include "VntLib/Data/Area/AreaData.h"

#include <algorithm>

#include "Common/IndexOutOfRangeError.h"

namespace qor {

AreaData AreaData::empty(int areaCount, int regionsPerLayer, int layerCount) {
    std::vector<AreaRecord> areas;
    // A negative count cast to std::size_t would ask for a huge reserve, so it counts as 0.
    areas.reserve(static_cast<std::size_t>(std::max(areaCount, 0)));
    for (int a = 0; a < areaCount; ++a) areas.push_back(AreaRecord::empty(a, regionsPerLayer, layerCount));
    return AreaData(std::move(areas));
}

const AreaRecord& AreaData::operator[](int index) const {
    IndexOutOfRangeError::check(index, areas.size());
    return areas[static_cast<std::size_t>(index)];
}

AreaRecord& AreaData::operator[](int index) {
    IndexOutOfRangeError::check(index, areas.size());
    return areas[static_cast<std::size_t>(index)];
}

AreaData AreaData::clone() const {
    std::vector<AreaRecord> copies;
    copies.reserve(areas.size());
    for (const auto& area : areas) copies.push_back(area.clone());
    return AreaData(std::move(copies));
}

std::vector<std::vector<std::vector<std::vector<IntPoint>>>> AreaData::getVertices(int maxRange) const {
    std::vector<std::vector<std::vector<std::vector<IntPoint>>>> result;
    result.reserve(areas.size());
    for (const auto& area : areas) result.push_back(area.getVertices(maxRange));
    return result;
}

}  // namespace qor
