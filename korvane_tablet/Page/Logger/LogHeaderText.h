#pragma once

#include <string>
#include <string_view>

#include "File/ISerializable.h"
#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/RegionParameter/AreaParameterData.h"

namespace app {

// The header text of a recording, built once at its start from the unedited
// areas, the sensor parameters and, when the sensor has one, the reference area.
class LogHeaderText {
public:
    // `regionParameters` are merged into a clone of the areas for multi-layer
    // sensors; `reference` is written only when the sensor supports a reference area
    // (and may then be null for none).
    static std::string build(std::string_view appName, std::string_view appVersion,
                             const qor::VntInformation& information, int grouping, const qor::AreaData& uneditedAreas,
                             const qor::AreaParameterData& regionParameters, const qor::ISerializable& settings,
                             const qor::ISerializable* reference);
};

}  // namespace app
