#pragma once

#include "File/ISerializable.h"
#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"
#include "VntLib/Utility/IntPoint.h"

#include <optional>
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

    // The area step geometry of the sensor the areas are for. A free region's ranges are written
    // beside its outline only while the outline is the one made of them under it, never ranges
    // left over from before its outline changed; without it none are written.
    void setStepGeometry(int areaTotalSteps, int areaFirstStep, int areaLastStep);

    bool isMultiLayer() const { return _multiLayer; }
    int maxRange() const { return _maxRange; }

    // Per area (by position) and layer: "Area=a", "Layer=l" when multi-layer, one
    // line per region, one empty line.
    std::string serialize(std::string_view separator) const override;

    // One region line, e.g.
    // Type=1:Id=1:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0:Shape=1000,0.000,90.000:Points=1000,0|0,1000
    // With `withRanges`, a free region's ranges follow as the "Ranges" field.
    static void appendRegionLine(std::string& text, const RegionRecord& region,
                                 const std::vector<IntPoint>& vertices, bool withRanges = false);

private:
    struct StepGeometry {
        int total = 0;
        int first = 0;
        int last = 0;
    };

    bool _multiLayer;
    int _maxRange;
    std::optional<StepGeometry> _steps;
};

}  // namespace qor
