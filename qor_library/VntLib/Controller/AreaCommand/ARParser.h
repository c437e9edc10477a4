#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VntLib/Data/Area/LayerRecord.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace qor {

// The area read replies of one area and layer turned into layers, and a
// layer turned into its write texts.
class ARParser {
public:
    struct LayerResult {
        LayerRecord record;
        bool result = false;
    };

    // Groups the parsed regions by the layer id their replies carry; the last
    // group takes the requested layer id. Regions are sorted by id.
    static std::vector<LayerResult> layersParse(const std::vector<std::string>& texts,
                                                const VntInformation& information, int layerId);

    // One reply's data: the address (area 2 characters, layer 1 on multi-layer
    // sensors, region 1) and the region text.
    static std::pair<LayerRecord, std::vector<bool>> layerParse(std::string_view text,
                                                                const VntInformation& information);

    // The write texts of a layer, one per region in order: area number (2
    // decimal digits), layer id on multi-layer sensors and region id (upper-case
    // hexadecimal), then the region text. A region whose values do not fit its
    // fields has none.
    static std::vector<std::optional<std::string>> layerMerge(int areaNumber, const LayerRecord& layer,
                                                              int rangeResolution, bool isMultiLayer);

    // The address of a write request.
    static std::string writeAddress(int areaNumber, std::optional<int> layerId, int regionId);
    // The address of a read request: area (2 decimal digits), layer on
    // multi-layer sensors (lower-case hexadecimal), region (decimal).
    static std::string readAddress(int areaNumber, std::optional<int> layerId, int regionIndex);
};

}  // namespace qor
