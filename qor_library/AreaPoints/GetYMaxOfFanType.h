#pragma once

#include <optional>

#include "AreaPoints/AncestorNode.h"
#include "AreaPoints/LayerMeta.h"
#include "VntLib/Data/Type/Region/RegionType.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

// The offset limit of a fan region, from the regions before it. Never negative;
// a layer in which no independent region stands before the fan gives 0.
class GetYMaxOfFanType {
public:
    // The fan limit: after a fan (ratios between allowed) its point; after an arc
    // (ratios between allowed) arcType; after a straight or ratio straightOrRatio;
    // otherwise the plain limit.
    static int get(const LayerMeta& meta);

    // Whether the nearest ancestor that is not a ratio exists and has the type.
    static bool areDescendentsSpecifiedType(const LayerMeta& meta, RegionType type);
    // The fan limit when the nearest non-ratio ancestor is an arc.
    static int arcType(const LayerMeta& meta);
    // The fan limit when the previous region is a straight or a ratio.
    static int straightOrRatio(const LayerMeta& meta);

private:
    static int _computeMaxDistWithIndependentDependent(const LayerMeta& meta);
    static const AncestorNode* _lookUpRatioWhoseAncestorIsPolyOrRect(const LayerMeta& meta);
    static const AncestorNode* _lookUpStraightShape(const LayerMeta& meta);
    static std::optional<IntPoint> _computeIntersectionArcWithStraight(const LayerMeta& meta);
};

}  // namespace qor
