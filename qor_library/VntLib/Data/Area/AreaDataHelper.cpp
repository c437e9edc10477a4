/*
 * Walks areas, layers and regions and writes separately held parameter values into the regions.
 * Regions are shared and read-only through a layer, so each is cloned, changed and stored back,
 * and the finished layer then replaces the old one.
 */
#include "VntLib/Data/Area/AreaDataHelper.h"

#include <limits>

#include "VntLib/Data/Parameter/ParameterType.h"

namespace qor {

void AreaDataHelper::mergeWithParameter(AreaData& areaData, const AreaParameterData& areaParameterData) {
    static constexpr RegionParameterEnum kOrder[] = {RegionParameterEnum::onDelay, RegionParameterEnum::offDelay,
                                                     RegionParameterEnum::hysteresis,
                                                     RegionParameterEnum::minDetectSize};
    for (int a = 0; a < areaData.length(); ++a) {
        AreaRecord& area = areaData[a];
        for (int l = 0; l < area.length(); ++l) {
            // Working on a clone keeps the area's layer whole if a parameter lookup throws halfway
            // through its regions.
            LayerRecord merged = area[l].clone();
            for (int r = 0; r < merged.length(); ++r) {
                // The lookup has no layer index, so region r gets the same values in every layer.
                const RegionParameterRecord& record = areaParameterData[a][r];
                MutableRegionPtr region = merged[r]->clone();
                for (RegionParameterEnum key : kOrder) {
                    const ParameterDetail* detail = record.parameters.find(parameterName(key));
                    if (!detail) continue;
                    const auto value = ParameterType::_toIntValue(detail->value, 16);
                    if (!value || *value > std::numeric_limits<int>::max() || *value < std::numeric_limits<int>::min()) {
                        continue;
                    }
                    region->setRegionParam(key, static_cast<int>(*value));
                }
                merged.setRegion(r, std::move(region));
            }
            area.setLayer(l, std::move(merged));
        }
    }
}

}  // namespace qor
