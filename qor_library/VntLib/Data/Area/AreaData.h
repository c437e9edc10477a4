#pragma once

#include <vector>

#include "VntLib/Data/Area/AreaRecord.h"

namespace qor {

// All detection areas of a sensor, in list order. operator[] takes a position;
// an area's own number is kept in its AreaRecord and need not equal it.
struct AreaData {
    std::vector<AreaRecord> areas{};

    AreaData() = default;
    // Takes the list over (no copy).
    explicit AreaData(std::vector<AreaRecord> list) : areas(std::move(list)) {}

    // areaCount areas numbered by their positions, each AreaRecord::empty.
    static AreaData empty(int areaCount, int regionsPerLayer, int layerCount);

    int length() const { return static_cast<int>(areas.size()); }
    // Throws IndexOutOfRangeError for an index outside the areas.
    const AreaRecord& operator[](int index) const;
    AreaRecord& operator[](int index);

    // A deep copy: every area, layer and region cloned.
    AreaData clone() const;

    // Per area, per layer, per region, the region's vertices in millimetres
    // (AreaRecord::getVertices of every area).
    std::vector<std::vector<std::vector<std::vector<IntPoint>>>> getVertices(int maxRange) const;
};

}  // namespace qor
