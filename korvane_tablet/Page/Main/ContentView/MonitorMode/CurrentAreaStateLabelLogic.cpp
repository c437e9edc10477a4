/*
 * Classifies the area number of a scan by a chain of early returns, from cases that need no area
 * data to the emptiness of the stored area or of one of its layers.
 */
#include "Page/Main/ContentView/MonitorMode/CurrentAreaStateLabelLogic.h"

#include "VntLib/Data/Area/AreaData.h"

namespace app {

CurrentAreaType CurrentAreaStateLabelLogic::currentType(const qor::AreaData& areaData, int areaNumber,
                                                        bool hasLaserOffArea, int layerMode, int maxInputs) const {
    if (maxInputs < 1) return CurrentAreaType::lxMode;
    // Tested before the index is formed, because area 0 would otherwise become -1 and count as
    // normal.
    if (areaNumber == 0 && hasLaserOffArea) return CurrentAreaType::laserOff;
    // The laser-off area has no stored record: with it, area 3 is at index 2; without it, at index
    // 3.
    const int areaIndex = hasLaserOffArea ? areaNumber - 1 : areaNumber;
    // A number the sensor reports outside the stored areas is nothing to warn about.
    if (areaIndex < 0 || areaIndex >= areaData.length()) return CurrentAreaType::normal;
    const qor::AreaRecord& area = areaData.areas[static_cast<std::size_t>(areaIndex)];
    if (layerMode >= 1) {
        const int layerIndex = layerMode - 1;
        if (layerIndex >= area.length()) return CurrentAreaType::normal;
        return area.layers[static_cast<std::size_t>(layerIndex)].isEmpty() ? CurrentAreaType::unset
                                                                           : CurrentAreaType::normal;
    }
    return area.isEmpty() ? CurrentAreaType::unset : CurrentAreaType::normal;
}

}  // namespace app
