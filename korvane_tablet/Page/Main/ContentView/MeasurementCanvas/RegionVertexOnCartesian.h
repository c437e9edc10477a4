#pragma once

#include <vector>

#include "RegionPath/Offset.h"
#include "VntLib/Data/Area/LayerRecord.h"

namespace app {

// The outline points (cartesian millimetres) and origin shifts (-shiftY, shiftX) of every
// region of a layer, in region order.
class RegionVertexOnCartesian {
public:
    RegionVertexOnCartesian(const qor::LayerRecord& layer, bool clamp, int areaMaxRange);

    const std::vector<std::vector<qor::Offset>>& vertices() const { return _vertices; }
    const std::vector<qor::Offset>& shifts() const { return _shifts; }

private:
    std::vector<std::vector<qor::Offset>> _vertices;
    std::vector<qor::Offset> _shifts;
};

}  // namespace app
