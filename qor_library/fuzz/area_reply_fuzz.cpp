// Arbitrary area-read replies through the area reply parsers: the replies of
// one layer grouped and parsed against sensor information that the input also
// chooses (single or multi-layer, range resolution, step geometry, held
// limits), every region parsed on its own, and each parsed layer written back
// into its texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "VntLib/Controller/AreaCommand/ARParser.h"
#include "VntLib/Controller/AreaCommand/RegionParser.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace {

// The information the first bytes choose; the values include ones beyond the
// limits the information holds.
qor::VntInformation areaFuzzInformation(std::uint8_t mode, std::uint8_t resolution, std::uint8_t steps) {
    static const char* const kResolutions[] = {"1", "2", "A", "64", "8000", "FFFF", "7FFFFFFF", "0"};
    static const char* const kLastSteps[] = {"870", "0", "FFFF", "7FFFFFFF", "40", "B40"};
    using qor::ParameterType;
    return qor::VntInformation({
        {"supports_multi_layer", ParameterType::binDigit, (mode & 1) ? "1" : "0"},
        {"number_of_layers", ParameterType::unsignedHexadecimal, (mode & 2) ? "3" : "1"},
        {"max_regions", ParameterType::unsignedHexadecimal, (mode & 4) ? "5" : "3"},
        {"supports_variable_resolution", ParameterType::binDigit, (mode & 8) ? "1" : "0"},
        {"area_last_step", ParameterType::unsignedHexadecimal, kLastSteps[steps % 6]},
        {"last_step", ParameterType::unsignedHexadecimal, kLastSteps[(steps / 6) % 6]},
        {"range_resolution", ParameterType::unsignedHexadecimal, kResolutions[resolution % 8]},
        {"area_max_range", ParameterType::unsignedHexadecimal, (mode & 16) ? "FFFFFFFF" : "7530"},
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 3) return 0;
    const qor::VntInformation information = areaFuzzInformation(bytes[0], bytes[1], bytes[2]);
    const std::string_view input(reinterpret_cast<const char*>(bytes + 3), size - 3);

    // One reply per line, as the handler collects them for one layer.
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (start <= input.size() && texts.size() < 16) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        texts.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }

    const int resolution = information.rangeResolution();
    const bool multi = information.supportsMultiLayer();
    for (const auto& group : qor::ARParser::layersParse(texts, information, bytes[0] >> 5)) {
        (void)qor::ARParser::layerMerge(1, group.record, resolution, multi);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        (void)qor::ARParser::layerParse(texts[i], information);
        const auto parsed = qor::RegionParser::parse(static_cast<int>(i), texts[i], information);
        if (parsed.record) (void)qor::RegionParser::merge(*parsed.record, resolution);
    }
    return 0;
}
