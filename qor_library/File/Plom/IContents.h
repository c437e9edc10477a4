#pragma once

#include "File/Plom/RawReferenceAreaData.h"
#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"
#include "VntLib/Data/Parameter/ParameterEntry.h"
#include "VntLib/Data/Parameter/ParameterValue.h"
#include "VntLib/Data/RegionParameter/AreaParameterData.h"

#include <optional>
#include <string>
#include <vector>

namespace qor {

// A loaded project file or scan log seen as settings. A project file always answers;
// a scan log answers none for a block its header does not hold.
class IContents {
public:
    virtual ~IContents() = default;

    virtual std::optional<AreaData> areaData() = 0;
    // Callers pass the sensor's supports_laser_off_area (default true).
    virtual std::optional<AreaParameterData> areaParams(bool skipFirstArea) = 0;
    virtual std::optional<std::vector<ParameterEntry<ParameterValue>>> sensorParams(
        const std::vector<ParameterDefinition>& definitions) = 0;
    // Callers pass the names of the sensor's reference-parameter definitions.
    virtual std::optional<RawReferenceAreaData> reference(
        const std::vector<std::string>& allowedNames) = 0;
};

}  // namespace qor
