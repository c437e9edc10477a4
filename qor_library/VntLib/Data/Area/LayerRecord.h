#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "VntLib/Data/Area/ILayerRecord.h"

namespace qor {

// One layer of an area: its id and its ordered regions (position = region
// index). The region list is never changed in place: replacing a region makes a
// new list (copy on write), so copies of a LayerRecord and lists handed out
// earlier keep what they had. The regions themselves are shared, never changed
// through a layer; a changed region is a clone stored back with setRegion.
class LayerRecord final : public ILayerRecord {
public:
    LayerRecord();
    // Keeps the id and a clone of every given region.
    LayerRecord(int id, const std::vector<RegionPtr>& regions);
    template <class T, class = std::enable_if_t<std::is_base_of_v<RegionRecord, T> && !std::is_const_v<T>>>
    LayerRecord(int id, const std::vector<std::shared_ptr<T>>& regions)
        : LayerRecord(id, std::vector<RegionPtr>(regions.begin(), regions.end())) {}

    // regionCount empty polygon regions with ids 0..regionCount-1.
    static LayerRecord empty(int id, int regionCount);

    int id() const override { return _id; }
    int length() const override { return static_cast<int>(_regions->size()); }
    RegionPtr operator[](int index) const override;

    // The index assignment: stores the given region itself (not a clone) at the
    // index in a new copy of the region list. Throws IndexOutOfRangeError for an
    // index outside the regions and then changes nothing. Meant for layers the
    // caller has just built or cloned.
    void setRegion(int index, RegionPtr region);

    std::vector<RegionPtr> readOnlyRegions() const override { return *_regions; }
    LayerRecord clone(std::optional<int> id = std::nullopt) const override;
    bool equals(const ILayerRecord& other) const override;
    bool isDefault() const override;
    bool isEmpty() const override;
    bool hasDetachedRegion() const override;

    // Value equality as equals() has it.
    bool operator==(const LayerRecord& other) const { return equals(other); }

private:
    int _id = 0;
    std::shared_ptr<const std::vector<RegionPtr>> _regions;
};

}  // namespace qor
