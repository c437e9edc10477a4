/*
 * Turns an information reply into records, dropping a piece that lacks the expected shape and
 * going on with the next, so empty data gives an empty list.
 */
#include "VntLib/Protocol/INParser.h"

#include "VntLib/Protocol/ReplyText.h"

namespace qor {

std::vector<InformationRecord> INParser::parse(std::string_view data) {
    std::vector<InformationRecord> records;
    for (const std::string_view record : ReplyText::split(data, ':')) {
        const std::size_t comma = record.find(',');
        const std::size_t equals = record.find('=');
        if (comma == std::string_view::npos || equals == std::string_view::npos || equals < comma) continue;
        // The first "=" ends the type, so a value may hold more of them: "k,1=v" has five
        // characters and passes, "k,1=" has four and is dropped.
        if (record.size() < equals + 2) continue;  // nothing after "="
        records.push_back(InformationRecord{std::string(record.substr(0, comma)),
                                            ParameterType::fromCode(record.substr(comma + 1, equals - comma - 1)),
                                            std::string(record.substr(equals + 1))});
    }
    return records;
}

}  // namespace qor
