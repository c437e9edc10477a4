/*
 * Builds and queries one area by passing each question on to its layers. Yes-or-no answers stop at
 * the first layer that decides them, while vertices are gathered layer by layer in order. Geometry
 * comes from CreateRegionVertex, which is given each layer's region list.
 */
#include "VntLib/Data/Area/AreaRecord.h"

#include <algorithm>

#include "AreaPoints/CreateRegionVertex.h"
#include "Common/IndexOutOfRangeError.h"

namespace qor {

// Cloning each layer also clones its regions, so the new area shares none with the given list;
// clone() relies on this.
AreaRecord::AreaRecord(int number, const std::vector<LayerRecord>& layerList) : areaNumber(number) {
    layers.reserve(layerList.size());
    for (const auto& layer : layerList) layers.push_back(layer.clone());
}

AreaRecord AreaRecord::empty(int areaNumber, int regionsPerLayer, int layerCount) {
    AreaRecord area;
    area.areaNumber = areaNumber;
    area.layers.reserve(static_cast<std::size_t>(std::max(layerCount, 0)));
    for (int l = 0; l < layerCount; ++l) area.layers.push_back(LayerRecord::empty(l, regionsPerLayer));
    return area;
}

const LayerRecord& AreaRecord::operator[](int index) const {
    IndexOutOfRangeError::check(index, layers.size());
    return layers[static_cast<std::size_t>(index)];
}

void AreaRecord::setLayer(int index, LayerRecord layer) {
    // A negative index is refused before the cast; one past the end is caught by at(), with the
    // same exception type.
    if (index < 0) throw std::out_of_range("AreaRecord::setLayer");
    layers.at(static_cast<std::size_t>(index)) = std::move(layer);
}

bool AreaRecord::isEmpty() const {
    // all_of is true for an empty list, so an area without layers counts as empty.
    return std::all_of(layers.begin(), layers.end(), [](const LayerRecord& layer) { return layer.isEmpty(); });
}

bool AreaRecord::hasDetachedRegion() const {
    return std::any_of(layers.begin(), layers.end(), [](const LayerRecord& layer) { return layer.hasDetachedRegion(); });
}

std::vector<std::vector<std::vector<IntPoint>>> AreaRecord::getVertices(int maxRange) const {
    std::vector<std::vector<std::vector<IntPoint>>> result;
    result.reserve(layers.size());
    for (const auto& layer : layers) {
        const std::vector<RegionPtr> regions = layer.readOnlyRegions();
        result.push_back(CreateRegionVertex::layer(maxRange, regions, true));
    }
    return result;
}

bool AreaRecord::isOverRange(int maxRange) const {
    // The search ends at the first layer over the range; 5000 with a maxRange of 5000 is not over.
    return std::any_of(layers.begin(), layers.end(), [maxRange](const LayerRecord& layer) {
        const std::vector<RegionPtr> regions = layer.readOnlyRegions();
        return CreateRegionVertex::isOverRange(regions, maxRange);
    });
}

}  // namespace qor
