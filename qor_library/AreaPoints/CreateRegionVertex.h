#pragma once

#include <concepts>
#include <span>
#include <vector>

#include "VntLib/Data/Type/Region/RegionRecord.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

// The vertex lists of a layer's regions, in millimetres. A layer is given as its
// regions in order (e.g. LayerRecord::readOnlyRegions()).
//   arc: its two end points; rectangle: its four corners; polygon and free: its
//   vertices; fan, ratio, straight: one point (0, offset) on the front axis, the
//   offset cut to its limit when clamp is set; a dependent region in first place
//   (or a record without a shape): an empty list.
class CreateRegionVertex {
public:
    // One list per region, in layer order.
    static std::vector<std::vector<IntPoint>> layer(int maxRange, std::span<const RegionPtr> regions, bool clamp);

    // The same for a layer record (anything that offers readOnlyRegions()).
    template <class Layer>
        requires requires(const Layer& l) {
            { l.readOnlyRegions() } -> std::convertible_to<std::vector<RegionPtr>>;
        }
    static std::vector<std::vector<IntPoint>> layer(int maxRange, const Layer& layerRecord, bool clamp) {
        const std::vector<RegionPtr> regions = layerRecord.readOnlyRegions();
        return layer(maxRange, std::span<const RegionPtr>(regions), clamp);
    }

    // The list of the region at index; previousLists are those of the regions before
    // it. Throws IndexOutOfRangeError for an index outside the layer.
    static std::vector<IntPoint> region(std::span<const RegionPtr> regions, int index,
                                        std::span<const std::vector<IntPoint>> previousLists, bool clamp,
                                        int maxRange);

    // Whether a region of the layer reaches past maxRange: an arc by its radius,
    // any other region by |x| or |y| of a vertex (maxRange itself is not over).
    static bool isOverRange(std::span<const RegionPtr> regions, int maxRange);
};

}  // namespace qor
