#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "VntLib/Data/Area/LayerRecord.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace qor {

// One region read reply as a layer holding that one region.
class LayerParser {
public:
    // (layer with the parsed region, [whether it parsed]).
    static std::pair<LayerRecord, std::vector<bool>> parse(int layerId, int regionIndex, std::string_view text,
                                                           const VntInformation& information);
};

}  // namespace qor
