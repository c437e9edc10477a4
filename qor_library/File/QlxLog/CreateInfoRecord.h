#pragma once

#include "VntLib/Data/Information/InformationRecord.h"
#include "VntLib/Data/Type/Region/StepInfo.h"

#include <vector>

namespace qor {

class CreateInfoRecord {
public:
    // A copy of the records in which the geometry, motor speed, area, region and
    // layer counts and layer mode are replaced by the given values (written in the
    // radix of each record's type); other records are copied unchanged. The field of
    // view becomes the angle from the first to the last step (kept when the steps
    // span nothing).
    static std::vector<InformationRecord> formQlx(const std::vector<InformationRecord>& records,
                                                  int layerMode, int maxAreas, int maxRegions,
                                                  int motorSpeed, int numberOfLayers,
                                                  const StepInfo& stepInfo);
};

}  // namespace qor
