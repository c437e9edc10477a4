#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstRegionService.h"

namespace app {

// A region service that stands for one region of the layer.
class AbstUniqueRegionService : public AbstRegionService {
public:
    int regionIndex() const { return _regionIndex; }

protected:
    AbstUniqueRegionService(std::shared_ptr<RegionModel> model, int regionIndex, bool tappable)
        : AbstRegionService(std::move(model), tappable), _regionIndex(regionIndex) {}

    int _regionIndex;
};

}  // namespace app
