#include "Page/Main/ContentView/AreaDrawData/LayerRangeCache.h"

#include <optional>

#include "RegionPath/CreatePath.h"
#include "RegionPath/DetectableAreaPath.h"
#include "RegionPath/ParseAreaPath.h"
#include "RegionPath/RegionShapeVertices.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"

namespace app {

namespace layer_range_cache_detail {

bool dependsOnPrevious(const qor::RegionRecord& region) {
    const qor::RegionType type = region.type();
    return type == qor::RegionType::fan || type == qor::RegionType::ratio || type == qor::RegionType::straight;
}

// Whether the region's ranges come out the same: equals sees a free region's own ranges; an arc's
// ranges are made of its radius and angles as held, which equals compares only as they are
// written (whole millimetres, thousandths of a degree).
bool sameShape(const qor::RegionPtr& a, const qor::RegionPtr& b) {
    if (a == b) return true;
    if (!a || !b || a->type() != b->type() || !a->equals(*b)) return false;
    const auto* arcA = a->as<qor::RegionArcRecord>();
    const auto* arcB = b->as<qor::RegionArcRecord>();
    if (arcA == nullptr || arcB == nullptr) return arcA == arcB;
    return arcA->radius() == arcB->radius() && arcA->startAngle() == arcB->startAngle() &&
           arcA->endAngle() == arcB->endAngle();
}

}  // namespace layer_range_cache_detail

LayerRangeCache::InformationKey LayerRangeCache::keyOf(const qor::VntInformation& information) {
    return {information.areaFirstStep(), information.areaLastStep(), information.areaTotalSteps(),
            information.areaMaxRange(),  information.minRange(),      information.fieldOfView()};
}

const std::vector<qor::RangeList>& LayerRangeCache::ranges(const qor::VntInformation& information,
                                                           const qor::LayerRecord& layer) {
    using namespace layer_range_cache_detail;
    const InformationKey key = keyOf(information);
    const bool sameInformation = _hasKey && key == _key;
    _hasKey = true;
    _key = key;
    const std::vector<qor::RegionPtr> regions = layer.readOnlyRegions();
    std::vector<qor::RangeList> lists(regions.size());
    // Each region's path is made alone: only a region that follows the one before it needs the
    // paths before it, and its ranges come from the ranges before it, not from its path.
    const std::vector<std::vector<qor::Offset>> vertexLists = qor::RegionShapeVertices::layer(layer);
    const std::vector<qor::Offset> origins = qor::RegionShapeVertices::origins(layer);
    std::optional<qor::RegionPath> detectable;
    const std::vector<qor::RegionPath> noPaths;
    bool previousKept = true;
    _lastComputed = 0;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const qor::RegionPtr& region = regions[i];
        const bool dependent = region && dependsOnPrevious(*region);
        const bool kept = sameInformation && i < _regions.size() && i < _ranges.size() &&
                          sameShape(region, _regions[i]) && (!dependent || previousKept);
        if (kept) {
            lists[i] = _ranges[i];
        } else {
            ++_lastComputed;
            qor::RegionPath clipped;
            if (region && !dependent) {
                if (!detectable) detectable = qor::DetectableAreaPath::create(information);
                clipped = qor::DetectableAreaPath::clip(
                    *detectable, qor::CreatePath::region(layer, vertexLists, static_cast<int>(i), noPaths, origins[i]));
            }
            lists[i] = qor::ParseAreaPath::parseRegionPath(information, layer, lists, static_cast<int>(i), clipped);
        }
        previousKept = kept;
    }
    _regions = regions;
    _ranges = std::move(lists);
    return _ranges;
}

}  // namespace app
