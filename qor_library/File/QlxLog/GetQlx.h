#pragma once

#include "File/ISerializable.h"
#include "File/LocalDateTime.h"
#include "File/QlxLog/HeaderTags.h"
#include "VntLib/Data/Information/VntInformation.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qor {

// Builds the texts of a scan log: the header once per recording, one record per scan.
// Every line ends with "\r\n".
class GetQlx {
public:
    using Blocks = std::vector<std::pair<HeaderTags, const ISerializable*>>;

    // The header entries from [appName] to [captureMode], then one block per entry
    // of blocks, in order.
    static std::string header(std::string_view appName, std::string_view appVersion,
                              const VntInformation& information, int grouping,
                              const Blocks& blocks);

    // One record, its [logtime] read from the local clock now.
    static std::string body(std::int64_t areaNumber, std::int64_t detection,
                            std::span<const int> intensities, bool distanceOnly,
                            std::int64_t layer, int auxiliaryCount,
                            std::span<const int> distances, bool isMultiLayer,
                            std::int64_t timestamp);

    // The same with a given log time.
    static std::string body(std::int64_t areaNumber, std::int64_t detection,
                            std::span<const int> intensities, bool distanceOnly,
                            std::int64_t layer, int auxiliaryCount,
                            std::span<const int> distances, bool isMultiLayer,
                            std::int64_t timestamp, const LocalDateTime& logTime);
};

}  // namespace qor
