/*
 * Holds a layer's regions in a shared, constant list and answers questions about them. Building
 * from a list or cloning copies the regions, while reading by index hands out the shared region
 * itself. Replacing a region swaps in a new list, so holders of the old one see no change.
 */
#include "VntLib/Data/Area/LayerRecord.h"

#include <algorithm>

#include "Common/IndexOutOfRangeError.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

namespace qor {

// Starts with an empty list instead of a null pointer, because the other methods dereference
// _regions unchecked.
LayerRecord::LayerRecord() : _regions(std::make_shared<const std::vector<RegionPtr>>()) {}

LayerRecord::LayerRecord(int id, const std::vector<RegionPtr>& regions) : _id(id) {
    std::vector<RegionPtr> clones;
    clones.reserve(regions.size());
    for (const auto& region : regions) clones.push_back(region->clone());
    _regions = std::make_shared<const std::vector<RegionPtr>>(std::move(clones));
}

LayerRecord LayerRecord::empty(int id, int regionCount) {
    std::vector<RegionPtr> regions;
    regions.reserve(static_cast<std::size_t>(std::max(regionCount, 0)));
    for (int r = 0; r < regionCount; ++r) regions.push_back(RegionPolygonRecord::empty(r));
    LayerRecord layer;
    layer._id = id;
    layer._regions = std::make_shared<const std::vector<RegionPtr>>(std::move(regions));
    return layer;
}

RegionPtr LayerRecord::operator[](int index) const {
    IndexOutOfRangeError::check(index, _regions->size());
    return (*_regions)[static_cast<std::size_t>(index)];
}

void LayerRecord::setRegion(int index, RegionPtr region) {
    IndexOutOfRangeError::check(index, _regions->size());
    // This copies the region pointers, not the regions: in a layer of three, the two others stay
    // shared with the old list.
    auto copy = std::make_shared<std::vector<RegionPtr>>(*_regions);
    (*copy)[static_cast<std::size_t>(index)] = std::move(region);
    _regions = std::move(copy);
}

LayerRecord LayerRecord::clone(std::optional<int> id) const {
    // An id of 0 passed in is used as given; only an absent one falls back to this layer's id.
    return LayerRecord(id.value_or(_id), *_regions);
}

bool LayerRecord::equals(const ILayerRecord& other) const {
    // The lengths must match first, since the loop indexes both layers with the same i.
    if (length() != other.length()) return false;
    for (int i = 0; i < length(); ++i) {
        if (!(*_regions)[static_cast<std::size_t>(i)]->equals(*other[i])) return false;
    }
    return true;
}

bool LayerRecord::isDefault() const {
    return std::all_of(_regions->begin(), _regions->end(), [](const RegionPtr& region) {
        return region->type() == RegionType::polygon && region->isDefault();
    });
}

bool LayerRecord::isEmpty() const {
    return std::none_of(_regions->begin(), _regions->end(), [](const RegionPtr& region) {
        const auto& range = region->range();
        // Only the far distance counts: (0, 0) leaves the region empty, while (0, 500) makes the
        // layer non-empty.
        return std::any_of(range.begin(), range.end(), [](const RangePair& pair) { return pair.second > 0; });
    });
}

bool LayerRecord::hasDetachedRegion() const {
    return std::any_of(_regions->begin(), _regions->end(),
                       [](const RegionPtr& region) { return region->shiftX() != 0 || region->shiftY() != 0; });
}

}  // namespace qor
