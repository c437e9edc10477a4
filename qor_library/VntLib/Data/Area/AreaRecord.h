#pragma once

#include <vector>

#include "VntLib/Data/Area/LayerRecord.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

// One detection area: the sensor's area number and its layers (position =
// layer index). Used as a value: change a clone, then publish it whole.
struct AreaRecord {
    int areaNumber = 0;
    std::vector<LayerRecord> layers{};

    AreaRecord() = default;
    // Keeps the number and a clone of every given layer.
    AreaRecord(int number, const std::vector<LayerRecord>& layerList);

    // layerCount layers with ids 0..layerCount-1 of regionsPerLayer empty
    // polygon regions each.
    static AreaRecord empty(int areaNumber, int regionsPerLayer, int layerCount);

    int length() const { return static_cast<int>(layers.size()); }
    // Throws IndexOutOfRangeError for an index outside the layers.
    const LayerRecord& operator[](int index) const;

    // The index assignment: stores the given layer at that position of the
    // existing list. An index outside the list is a std::out_of_range. Meant for
    // areas the caller has just built or cloned.
    void setLayer(int index, LayerRecord layer);

    AreaRecord clone() const { return AreaRecord(areaNumber, layers); }

    // No layer, or no region of any layer has a step range pair whose far
    // distance is above 0.
    bool isEmpty() const;
    bool hasDetachedRegion() const;

    // Per layer, per region, the region's vertices in millimetres, dependent
    // offsets cut to their limits.
    std::vector<std::vector<std::vector<IntPoint>>> getVertices(int maxRange) const;
    // Whether some region reaches past maxRange: an arc by its radius, any other
    // region by |x| or |y| of a vertex (maxRange itself is not over). False for an
    // area without layers.
    bool isOverRange(int maxRange) const;
};

}  // namespace qor
