/*
 * Turns name=value lines into typed parameter entries. The definition found for a name decides how
 * the text is read, and lines whose name has no definition are dropped. Entries are appended as
 * they come, so a name that occurs twice gives two entries.
 */
#include "File/Plom/CreateSensorParameter.h"

#include <cstdint>
#include <string_view>

namespace qor {

std::vector<ParameterEntry<ParameterValue>> CreateSensorParameter::fromFile(
    const std::vector<ParameterDefinition>& definitions, const std::vector<std::string>& lines) {
    std::vector<ParameterEntry<ParameterValue>> entries;
    for (const auto& line : lines) {
        const std::size_t equals = line.find('=');
        // A second "=" rejects the whole line, so a text value that contains "=" is not read.
        if (equals == std::string::npos || line.find('=', equals + 1) != std::string::npos) {
            continue;
        }
        const std::string_view name = std::string_view(line).substr(0, equals);
        const std::string_view text = std::string_view(line).substr(equals + 1);
        const ParameterDefinition* definition = nullptr;
        for (const auto& candidate : definitions) {
            if (candidate.name == name) {
                // A later definition of the same name wins, as in a parameter set.
                definition = &candidate;
            }
        }
        if (definition == nullptr) {
            continue;
        }
        ParameterValue value;
        switch (definition->type) {
            case ParameterType::unsignedHexadecimal:
            case ParameterType::signedHexadecimal:
                // Both hexadecimal types are read as signed decimal, because the file writes them
                // so: "10" means ten here, not sixteen.
                value = ParameterType::toValue<std::int64_t>(text, ParameterType::signedDecimal, 0);
                break;
            case ParameterType::asciiString:
                value = std::string(text);
                break;
            default:
                value = ParameterType::toValue<std::int64_t>(text, definition->type, 0);
                break;
        }
        entries.push_back(ParameterEntry<ParameterValue>{std::string(name), std::move(value)});
    }
    return entries;
}

}  // namespace qor
