/*
 * Clones the base and writes no shape text, since RegionParser handles the ranges after the ":"
 * itself.
 */
#include "VntLib/Controller/AreaCommand/RegionFreeParser.h"

namespace qor {

RegionTypeParser::Parsed RegionFreeParser::parse(const RegionRecord& base, std::string_view, int) const {
    return {base.clone(), true};
}

std::optional<std::string> RegionFreeParser::merge(const RegionRecord&, int) const { return std::string(); }

}  // namespace qor
