#pragma once

#include <algorithm>
#include <vector>

#include "VntLib/Controller/AreaCommand/WriteRegionResponse.h"

namespace qor {

// One area and layer of an area write, with one response per region.
struct WriteAreaResponse {
    int areaNumber = 0;
    int layerId = 0;
    std::vector<WriteRegionResponse> regionResponses{};

    // True when every region response succeeded (also for none).
    bool isSuccess() const {
        return std::all_of(regionResponses.begin(), regionResponses.end(),
                           [](const WriteRegionResponse& r) { return r.isSuccess; });
    }
};

}  // namespace qor
