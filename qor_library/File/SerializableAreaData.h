#pragma once

#include "File/ISerializable.h"
#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"
#include "VntLib/Utility/IntPoint.h"

#include <string>
#include <string_view>
#include <vector>

namespace qor {

// Area data written as area, layer and region lines. Built by its caller for one
// write: the areas, whether layer lines are written, and the range limit of the
// vertex computation.
class SerializableAreaData : public AreaData, public ISerializable {
public:
    SerializableAreaData(std::vector<AreaRecord> areas, bool multiLayer, int maxRange);

    bool isMultiLayer() const { return _multiLayer; }
    int maxRange() const { return _maxRange; }

    // Per area (by position) and layer: "Area=a", "Layer=l" when multi-layer, one
    // line per region, one empty line.
    std::string serialize(std::string_view separator) const override;

    // One region line, e.g.
    // Type=1:Id=1:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0:Shape=1000,0.000,90.000:Points=1000,0|0,1000
    static void appendRegionLine(std::string& text, const RegionRecord& region,
                                 const std::vector<IntPoint>& vertices);

private:
    bool _multiLayer;
    int _maxRange;
};

}  // namespace qor
