/*
 * Collects "name=value" pairs in text order, repeated names included; "A=1,B,C=2=3,D=" gives A
 * with "1" and D with an empty value.
 */
#include "VntLib/Protocol/CommaSeparatedCommandParser.h"

#include "VntLib/Protocol/ReplyText.h"

namespace qor {

std::vector<ParameterDetail> CommaSeparatedCommandParser::parse(std::string_view data, std::size_t start) {
    std::vector<ParameterDetail> details;
    // substr throws for a start past the end; a start equal to the size is allowed and leaves an
    // empty text.
    if (start > data.size()) return details;
    for (const std::string_view piece : ReplyText::split(data.substr(start), ',')) {
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos || piece.find('=', equals + 1) != std::string_view::npos) continue;
        details.push_back(ParameterDetail{std::string(piece.substr(0, equals)), std::string(piece.substr(equals + 1))});
    }
    return details;
}

}  // namespace qor
