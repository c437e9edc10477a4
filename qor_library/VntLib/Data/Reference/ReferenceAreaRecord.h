#pragma once

#include <vector>

#include "VntLib/Data/Reference/ReferenceLayerRecord.h"

namespace qor {

// The reference area: one reference layer per sensor layer, in layer order.
struct ReferenceAreaRecord {
    std::vector<ReferenceLayerRecord> layers;

    ReferenceAreaRecord() = default;
    explicit ReferenceAreaRecord(std::vector<ReferenceLayerRecord> list) : layers(std::move(list)) {}

    int length() const { return static_cast<int>(layers.size()); }
    // Throws IndexOutOfRangeError for a position outside the list.
    const ReferenceLayerRecord& operator[](int index) const;

    // A new list holding, for every layer, a record with the same id over a copy
    // of its ranges.
    std::vector<ReferenceLayerRecord> cloneLayers() const { return layers; }
    ReferenceAreaRecord clone() const { return ReferenceAreaRecord(cloneLayers()); }
};

}  // namespace qor
