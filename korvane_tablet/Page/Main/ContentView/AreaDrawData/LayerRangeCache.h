#pragma once

#include <array>
#include <vector>

#include "VntLib/Data/Area/LayerRecord.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Pair.h"

namespace app {

// The per-step ranges of a layer as AreaLayerRanges::ranges gives them (what is written), kept
// between calls: a region whose shape is unchanged, and for a region that follows the region
// before it, whose predecessors are unchanged too, keeps the ranges it had. A drag of one
// region thus recomputes that region and those that depend on it.
class LayerRangeCache {
public:
    const std::vector<qor::RangeList>& ranges(const qor::VntInformation& information, const qor::LayerRecord& layer);
    // How many regions the last call computed anew.
    int lastComputed() const { return _lastComputed; }

private:
    // What the ranges depend on of the sensor information.
    using InformationKey = std::array<int, 6>;
    static InformationKey keyOf(const qor::VntInformation& information);

    bool _hasKey = false;
    InformationKey _key{};
    std::vector<qor::RegionPtr> _regions;
    std::vector<qor::RangeList> _ranges;
    int _lastComputed = 0;
};

}  // namespace app
