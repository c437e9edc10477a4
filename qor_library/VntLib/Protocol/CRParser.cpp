/*
 * Splits one "name=value" text at its only "="; "A=" keeps the name with an empty value, while
 * "A=1=2" gives the empty detail.
 */
#include "VntLib/Protocol/CRParser.h"

namespace qor {

ParameterDetail CRParser::parse(std::string_view data) {
    const std::size_t equals = data.find('=');
    if (equals == std::string_view::npos || data.find('=', equals + 1) != std::string_view::npos) return {};
    return ParameterDetail{std::string(data.substr(0, equals)), std::string(data.substr(equals + 1))};
}

}  // namespace qor
