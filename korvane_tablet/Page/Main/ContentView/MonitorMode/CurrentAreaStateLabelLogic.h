#pragma once

#include "Page/Main/ContentView/MonitorMode/CurrentAreaType.h"

namespace qor {
class AreaData;
}

namespace app {

// Decides whether the area the sensor currently uses can detect anything.
class CurrentAreaStateLabelLogic {
public:
    // areaData: the sensor's areas; areaNumber: the scan's area number; area 0 is
    // the laser-off area when hasLaserOffArea; layerMode 0 examines every layer,
    // n >= 1 layer n-1 alone.
    CurrentAreaType currentType(const qor::AreaData& areaData, int areaNumber, bool hasLaserOffArea, int layerMode,
                                int maxInputs) const;
};

}  // namespace app
