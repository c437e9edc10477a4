/*
 * Turns a parameter list into definitions, in list order, by cutting each record at fixed places
 * after its first comma.
 */
#include "VntLib/Protocol/CLParser.h"

#include "VntLib/Protocol/ReplyText.h"

namespace qor {

std::vector<ParameterDefinition> CLParser::parse(std::string_view data) {
    std::vector<ParameterDefinition> definitions;
    for (const std::string_view record : ReplyText::split(data, ':')) {
        const std::size_t comma = record.find(',');
        // A record needs a non-empty name and exactly four characters after the comma, or it is
        // skipped: "AB,T1FA" has its comma at 2 and size 7, and its width 1F is 31.
        if (comma == std::string_view::npos || comma < 1 || record.size() != comma + 5) continue;
        const auto width = ReplyText::hexValue(record.substr(comma + 2, 2));
        definitions.push_back(ParameterDefinition{std::string(record.substr(0, comma)),
                                                  ParameterType::fromCode(record.substr(comma + 1, 1)),
                                                  static_cast<int>(width.value_or(0)),
                                                  AccessType::fromCode(record.substr(comma + 4, 1))});
    }
    return definitions;
}

}  // namespace qor
