#pragma once

#include <concepts>
#include <optional>
#include <span>
#include <vector>

#include "AreaPoints/AncestorNode.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

// The context of one region inside its layer, for the limits of a dependent
// region: the regions before it (nearest first) with their vertex lists. It holds
// views of the given vertex lists, so it must not outlive them; it is made for
// one computation and dropped.
class LayerMeta {
public:
    // regions: the layer's regions in order; vertexLists: the vertex lists of (at
    // least) the regions before index (a missing list counts as empty). An index
    // outside the layer keeps only maxRange.
    LayerMeta(int maxRange, int index, std::span<const RegionPtr> regions,
              std::span<const std::vector<IntPoint>> vertexLists);

    // The same for a layer record (anything that offers readOnlyRegions()). The
    // context copies what it needs of the regions, so the list may be a temporary.
    template <class Layer>
        requires requires(const Layer& l) {
            { l.readOnlyRegions() } -> std::convertible_to<std::vector<RegionPtr>>;
        }
    LayerMeta(int maxRange, int index, const Layer& layerRecord, std::span<const std::vector<IntPoint>> vertexLists)
        : LayerMeta(maxRange, index, std::span<const RegionPtr>(layerRecord.readOnlyRegions()), vertexLists) {}

    int maxRange() const { return _maxRange; }
    std::optional<RegionType> regionType() const { return _regionType; }
    std::optional<RegionType> previousType() const { return _previousType; }
    std::span<const IntPoint> previousVertices() const { return _previousVertices; }
    const std::vector<AncestorNode>& ancestors() const { return _ancestors; }
    std::optional<bool> isPreviousDetached() const { return _isPreviousDetached; }

    // The y of the previous region's first vertex (0 when it has none).
    int previousY() const;

    // Index into ancestors() of the nearest region that is not dependent; found
    // on first use and then kept. Nothing when there is none.
    std::optional<int> closestIndependentRegionId() const;
    const AncestorNode* closestIndependentRegion() const;

    // The plain offset limit of a dependent region (never negative). Throws
    // std::logic_error for a region that is not dependent.
    int getMaxOffset() const;

    // For an arc's two end points: the largest y when both lie on one side of the
    // front direction, else the largest distance.
    static int computeArcMaxOffset(const AncestorNode& arc);

private:
    int _maxRange = 0;
    mutable bool _closestSearched = false;
    mutable std::optional<int> _closestIndependentRegionId;
    std::optional<RegionType> _previousType;
    std::span<const IntPoint> _previousVertices;
    std::vector<AncestorNode> _ancestors;
    std::optional<bool> _isPreviousDetached;
    std::optional<RegionType> _regionType;
};

}  // namespace qor
