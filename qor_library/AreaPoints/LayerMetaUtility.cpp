/*
 * Chooses the offset limit by region type once the previous region is known to be attached.
 */
#include "AreaPoints/LayerMetaUtility.h"

#include "AreaPoints/GetYMaxOfFanType.h"

namespace qor {

int LayerMetaUtility::maxDependentOffset(const LayerMeta& meta) {
    // An empty optional also differs from false, so a first region gets 0 as well.
    if (meta.isPreviousDetached() != false) return 0;
    if (meta.regionType() == RegionType::fan) return GetYMaxOfFanType::get(meta);
    return meta.getMaxOffset();
}

}  // namespace qor
