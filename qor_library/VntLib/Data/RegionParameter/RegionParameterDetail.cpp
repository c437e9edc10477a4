/*
 * Prefixes the inherited name and value text with the area and region indices; negative areas stay
 * unpadded.
 */
#include "VntLib/Data/RegionParameter/RegionParameterDetail.h"

namespace qor {

std::string RegionParameterDetail::toString() const {
    std::string area = std::to_string(areaIndex);
    if (areaIndex >= 0 && area.size() < 2) area.insert(0, 2 - area.size(), '0');
    return area + std::to_string(regionIndex) + "," + getStr();
}

}  // namespace qor
