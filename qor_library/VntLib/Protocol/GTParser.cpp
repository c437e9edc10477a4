#include "VntLib/Protocol/GTParser.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "VntLib/Protocol/ReplyText.h"

namespace qor {

MeasurementData GTParser::parse(MeasurementType type, bool isLayer, std::string_view data, int rangeResolution) {
    const std::size_t first = data.find(':');
    if (first == std::string_view::npos) return {};
    const std::size_t second = data.find(':', first + 1);
    if (second == std::string_view::npos || data.find(':', second + 1) != std::string_view::npos) return {};
    const std::string_view stamp = data.substr(0, first);
    const std::string_view head = data.substr(first + 1, second - first - 1);
    const std::string_view steps = data.substr(second + 1);
    if (stamp.size() != 12 || head.size() != (isLayer ? 7u : 6u)) return {};

    MeasurementData scan;
    scan.type = type;
    scan.timestamp = ReplyText::hexValue(stamp).value_or(0);
    scan.areaNumber = static_cast<int>(ReplyText::decimalValue(head.substr(0, 2)).value_or(0));
    scan.layer = isLayer ? static_cast<int>(ReplyText::decimalValue(head.substr(2, 1)).value_or(0)) : 0;
    scan.detection = static_cast<int>(ReplyText::hexValue(head.substr(isLayer ? 3 : 2, 4)).value_or(0));

    const bool withIntensity = type == MeasurementType::distanceIntensity;
    const std::size_t chunk = withIntensity ? 8 : 4;
    const std::size_t count = steps.size() / chunk;
    std::vector<int> distances(count);
    std::vector<int> intensities(withIntensity ? count : 0);
    // The resolution comes from outside: the product is held within int.
    const std::int64_t resolution = rangeResolution;
    const char* p = steps.data();
    for (std::size_t i = 0; i < count; ++i, p += chunk) {
        const int distance = ReplyText::hex4(p);
        const std::int64_t product = distance < 0 ? 0 : distance * resolution;
        distances[i] = static_cast<int>(std::clamp<std::int64_t>(product, std::numeric_limits<int>::min(),
                                                                 std::numeric_limits<int>::max()));
        if (withIntensity) {
            const int intensity = ReplyText::hex4(p + 4);
            intensities[i] = intensity < 0 ? 0 : intensity;
        }
    }
    scan.range = ReadOnlyList<int>(std::move(distances));
    scan.intensity = ReadOnlyList<int>(std::move(intensities));
    return scan;
}

}  // namespace qor
