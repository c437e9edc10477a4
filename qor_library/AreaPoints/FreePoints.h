#pragma once

#include <vector>

#include "VntLib/Data/Type/Region/RegionRecord.h"

namespace qor {

class FreePoints {
public:
    // The outline of a free region read from the sensor as per-step ranges: the far
    // distances as points (ListPairExtension::toXY), repeats dropped keeping the
    // first, and the origin moved to the end (always present once, last).
    static std::vector<IntPoint> get(const RegionRecord& region, int areaTotalSteps, int areaFirstStep,
                                     int areaLastStep);

    // The same with the area step geometry of the sensor information.
    template <class Information>
        requires requires(const Information& info) {
            info.areaTotalSteps();
            info.areaFirstStep();
            info.areaLastStep();
        }
    static std::vector<IntPoint> get(const RegionRecord& region, const Information& info) {
        return get(region, info.areaTotalSteps(), info.areaFirstStep(), info.areaLastStep());
    }
};

}  // namespace qor
