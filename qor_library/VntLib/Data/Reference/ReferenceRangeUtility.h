#pragma once

#include <optional>
#include <vector>

#include "VntLib/Data/Reference/ReferenceLayerRecord.h"
#include "VntLib/Data/Reference/ReferenceRangeGroup.h"
#include "VntLib/Utility/RealPoint.h"

namespace qor {

// Runs of a reference layer and their outlines.
class ReferenceRangeUtility {
public:
    // The runs of consecutive non-empty steps in step order; runs do not wrap
    // from the last step to step 0.
    static std::vector<ReferenceRangeGroup> grouping(const ReferenceLayerRecord& layer);

    // The first run with startIndex <= step < endIndex, or none.
    static std::optional<ReferenceRangeGroup> findGroup(const ReferenceLayerRecord& layer, int step);

    // One closed outline per run: the minimum distances in step order, then the
    // maximum distances in reverse step order; step s lies at the angle
    // radiansPerStep * (s - frontStep) + pi/2.
    static std::vector<std::vector<RealPoint>> buildPerimeter(const ReferenceLayerRecord& layer,
                                                              const std::vector<ReferenceRangeGroup>& groups,
                                                              double radiansPerStep, int frontStep);

    static std::vector<std::vector<RealPoint>> computePerimeter(const ReferenceLayerRecord& layer,
                                                                double radiansPerStep, int frontStep);
};

}  // namespace qor
