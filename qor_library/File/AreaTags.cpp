/*
 * Translates region-line tags into their text keys and, for the four parameter tags, into the
 * region parameter and its name. The name lookup goes through areaTagParameter, so both agree on
 * which tags are parameters.
 */
#include "File/AreaTags.h"

namespace qor {

std::string_view areaTagKey(AreaTags tag) {
    switch (tag) {
        case AreaTags::type: return "Type";
        case AreaTags::id: return "Id";
        case AreaTags::onDelay: return "OnDelay";
        case AreaTags::offDelay: return "OffDelay";
        case AreaTags::hysteresis: return "Hysteresis";
        case AreaTags::minDetectSize: return "MinDetectSize";
        case AreaTags::shift: return "Shift";
        case AreaTags::shape: return "Shape";
        case AreaTags::ranges: return "Ranges";
    }
    // Reached only by a value that is none of the enumerators, since each of them returns above.
    return "";
}

std::optional<RegionParameterEnum> areaTagParameter(AreaTags tag) {
    switch (tag) {
        case AreaTags::onDelay: return RegionParameterEnum::onDelay;
        case AreaTags::offDelay: return RegionParameterEnum::offDelay;
        case AreaTags::hysteresis: return RegionParameterEnum::hysteresis;
        case AreaTags::minDetectSize: return RegionParameterEnum::minDetectSize;
        default: return std::nullopt;
    }
}

std::string_view areaTagParamName(AreaTags tag) {
    // A tag without a parameter gives an empty view.
    const auto parameter = areaTagParameter(tag);
    return parameter ? parameterName(*parameter) : std::string_view();
}

}  // namespace qor
