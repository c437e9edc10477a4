/*
 * Captures what stands before one region in its layer and derives the plain offset limit from it.
 * The constructor copies the types and only views the vertex lists, so the region's own list need
 * not exist yet. Later calls read these members alone. The search for the closest independent
 * region fills a mutable cache from a const method without a lock, so threads sharing one object
 * must synchronise.
 */
#include "AreaPoints/LayerMeta.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>

#include "VntLib/Utility/ListPointExtension.h"
#include "VntLib/Utility/PointExtension.h"

namespace qor {

namespace {
// An index past the end gives an empty view, so fewer lists than regions are accepted.
std::span<const IntPoint> listAt(std::span<const std::vector<IntPoint>> lists, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= lists.size()) return {};
    return lists[static_cast<std::size_t>(index)];
}

std::vector<IntPoint> toVector(std::span<const IntPoint> points) { return {points.begin(), points.end()}; }
}  // namespace

LayerMeta::LayerMeta(int maxRange, int index, std::span<const RegionPtr> regions,
                     std::span<const std::vector<IntPoint>> vertexLists)
    : _maxRange(maxRange) {
    // The region type stays empty on this path, which makes getMaxOffset throw.
    if (index < 0 || static_cast<std::size_t>(index) >= regions.size()) return;
    const auto typeAt = [&](int k) {
        const auto& region = regions[static_cast<std::size_t>(k)];
        // A null region counts as free, the same type an AncestorNode has by default.
        return region ? region->type() : RegionType::free;
    };
    _regionType = typeAt(index);
    if (index > 0) {
        const auto& previous = regions[static_cast<std::size_t>(index - 1)];
        _previousType = typeAt(index - 1);
        _previousVertices = listAt(vertexLists, index - 1);
        // This is set only when index is above 0, so an empty value means there is no previous
        // region; a null previous region gives false.
        _isPreviousDetached = previous && previous->isDetached();
        _ancestors.reserve(static_cast<std::size_t>(index));
        // Walking backwards puts the nearest region at position 0, which lets the searches stop at
        // their first match.
        for (int k = index - 1; k >= 0; --k) {
            _ancestors.push_back({typeAt(k), listAt(vertexLists, k)});
        }
    }
}

int LayerMeta::previousY() const { return _previousVertices.empty() ? 0 : _previousVertices.front().y; }

std::optional<int> LayerMeta::closestIndependentRegionId() const {
    if (!_closestSearched) {
        // The flag is separate because an empty id is also a valid result; without it a search
        // that finds nothing would run again on each call.
        _closestSearched = true;
        for (std::size_t i = 0; i < _ancestors.size(); ++i) {
            if (!isDependentType(_ancestors[i].type)) {
                _closestIndependentRegionId = static_cast<int>(i);
                break;
            }
        }
    }
    return _closestIndependentRegionId;
}

const AncestorNode* LayerMeta::closestIndependentRegion() const {
    const auto id = closestIndependentRegionId();
    // The pointer leads into _ancestors and is valid only as long as this object.
    return id ? &_ancestors[static_cast<std::size_t>(*id)] : nullptr;
}

int LayerMeta::computeArcMaxOffset(const AncestorNode& arc) {
    const auto sorted = ListPointExtension::sortByAngle(toVector(arc.vertices));
    if (sorted.empty()) return 0;
    // After sorting, the two outer angles decide whether both ends lie on one side of the front
    // axis. (4000, 3000) and (3000, 4000) do, so the result is their largest y, 4000; (3000, 4000)
    // and (-3000, 4000) straddle it, so the distance counts.
    const bool oneSide = PointExtension::angle(sorted.front()) > std::numbers::pi / 2 ||
                         PointExtension::angle(sorted.back()) < std::numbers::pi / 2;
    return oneSide ? ListPointExtension::getMaxYValue(sorted).value_or(0)
                   : ListPointExtension::getMaxDistance(sorted).value_or(0);
}

int LayerMeta::getMaxOffset() const {
    const auto previous = toVector(_previousVertices);
    if (_regionType == RegionType::fan) {
        // A fan is bounded by distance, where ratio and straight below are bounded by height.
        const int distance = ListPointExtension::getMaxDistance(previous).value_or(0);
        return std::max(0, std::min(_maxRange, distance));
    }
    if (_regionType == RegionType::ratio || _regionType == RegionType::straight) {
        int a = 0;
        const AncestorNode* independent = closestIndependentRegion();
        // The arc rule applies only directly behind an arc. After another dependent region the
        // previous list holds a single point, and its y becomes the limit.
        if (_previousType == RegionType::arc && independent != nullptr) {
            a = computeArcMaxOffset(*independent);
        } else {
            a = ListPointExtension::getMaxYValue(previous).value_or(0);
        }
        // A height of 6000 with a range of 5000 gives 5000; a height below 1 gives 0.
        return a >= 1 ? std::max(0, std::min(a, _maxRange)) : 0;
    }
    throw std::logic_error("The method must be used for a depend-type region.");
}

}  // namespace qor
