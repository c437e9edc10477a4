#pragma once

#include <optional>
#include <vector>

#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Pair.h"

namespace qor {

// Region paths to per-step (near, far) ranges.
class ParseAreaPath {
public:
    // Nothing when the data holds no area or no region lacks ranges; otherwise every area and
    // layer rebuilt from the shapes (unclipped paths), areas and layers numbered by position.
    static std::optional<std::vector<AreaRecord>> calcAreaRange(const AreaData& areaData,
                                                               const VntInformation& information);

    // Some region of some layer of some area has an empty range list.
    static bool hasEmptyRangeRegion(const AreaData& areaData);

    // One range list per region, in region order; a dependent region sees the finished list of
    // the region before it. paths holds one path per region.
    static std::vector<RangeList> parseLayerPath(const VntInformation& information, const LayerRecord& layer,
                                                 const std::vector<RegionPath>& paths);

    // The range list of region `index`; madeSoFar holds the lists of the regions before it.
    static RangeList parseRegionPath(const VntInformation& information, const LayerRecord& layer,
                                     const std::vector<RangeList>& madeSoFar, int index, const RegionPath& path);
};

}  // namespace qor
