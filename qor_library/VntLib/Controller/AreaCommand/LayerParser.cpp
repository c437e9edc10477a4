/*
 * Wraps the region that RegionParser reads in a layer holding just that region, and passes its
 * success flag on; a failed text still yields a layer.
 */
#include "VntLib/Controller/AreaCommand/LayerParser.h"

#include "VntLib/Controller/AreaCommand/RegionParser.h"

namespace qor {

std::pair<LayerRecord, std::vector<bool>> LayerParser::parse(int layerId, int regionIndex, std::string_view text,
                                                             const VntInformation& information) {
    auto parsed = RegionParser::parse(regionIndex, text, information);
    return {LayerRecord(layerId, std::vector<RegionPtr>{parsed.record}), {parsed.ok}};
}

}  // namespace qor
