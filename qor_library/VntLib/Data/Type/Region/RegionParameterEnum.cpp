/*
 * Maps each parameter key to its fixed text; a value outside the enumeration falls past the switch
 * and gives an empty name.
 */
#include "VntLib/Data/Type/Region/RegionParameterEnum.h"

namespace qor {

std::string_view parameterName(RegionParameterEnum key) {
    switch (key) {
        case RegionParameterEnum::onDelay: return "on_delay";
        case RegionParameterEnum::offDelay: return "off_delay";
        case RegionParameterEnum::hysteresis: return "hysteresis";
        case RegionParameterEnum::minDetectSize: return "minimum_detect_size";
    }
    return "";
}

}  // namespace qor
