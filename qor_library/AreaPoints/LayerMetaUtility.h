#pragma once

#include "AreaPoints/LayerMeta.h"

namespace qor {

class LayerMetaUtility {
public:
    // The largest offset the area editor allows for the dependent region: 0 when
    // the previous region is detached or there is none; the fan limit for a fan;
    // the plain limit otherwise. Throws std::logic_error for an independent region.
    static int maxDependentOffset(const LayerMeta& meta);
};

}  // namespace qor
