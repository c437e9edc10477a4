#pragma once

#include <vector>

#include "VntLib/Data/Area/AreaRecord.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace app {

class LayerDrawRecordNotifier;

// Operations over the whole area edit model that serve reading, writing and the region
// parameter display switch.
class LayerDrawRecordLogic {
public:
    // Every existing edited layer holds the same region parameters in all its regions.
    static bool areRegionParamsSameValue(const LayerDrawRecordNotifier& model);
    // Gives every region of every edited layer its region 0's on delay, off delay and hysteresis,
    // one undo step per changed slot.
    static void changeRegionParamsToPerArea(const qor::VntInformation& information, LayerDrawRecordNotifier& model);
    // The slots grouped by area: the unedited layer of a slot in error, the edited layer of any
    // other slot.
    static std::vector<qor::AreaRecord> getErrorOriginalAndNotErrorEditData(const LayerDrawRecordNotifier& model);
};

}  // namespace app
