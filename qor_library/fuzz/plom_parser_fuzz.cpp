// Feeds arbitrary text through the project-file check and reader: the layout and
// checksum check, the section parser and every converter of the loaded contents,
// then writes the areas read back again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "File/Plom/PlomParser.h"
#include "File/SerializableAreaData.h"

using namespace qor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }

    std::optional<PlomContents> checked;
    PlomParser::read(lines, checked);

    // The converters must also hold on text that never passed the checksum.
    PlomParser parser;
    parser.parse(lines);
    PlomContents& contents = parser.contents();
    (void)contents.model();
    const std::vector<ParameterDefinition> definitions = {
        {"mode", ParameterType::unsignedDecimal, 1, AccessType::user},
        {"hex", ParameterType::unsignedHexadecimal, 4, AccessType::user},
        {"shex", ParameterType::signedHexadecimal, 4, AccessType::user},
        {"name", ParameterType::asciiString, 8, AccessType::user},
        {"flag", ParameterType::binDigit, 1, AccessType::user},
    };
    (void)contents.sensorParams(definitions);
    (void)contents.reference({"margin", "count"});
    (void)contents.areaParams(true);
    if (auto areas = contents.areaData()) {
        const bool multiLayer = areas->length() > 0 && (*areas)[0].length() > 1;
        const SerializableAreaData again(std::move(areas->areas), multiLayer, 30000);
        (void)again.serialize("\n");
    }
    return 0;
}
