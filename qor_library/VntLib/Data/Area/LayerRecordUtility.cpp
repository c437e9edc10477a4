/*
 * Compares region parameters across a layer and spreads some of them from region 0 to the others,
 * taking region 0 as the reference.
 */
#include "VntLib/Data/Area/LayerRecordUtility.h"

namespace qor {

bool LayerRecordUtility::isRegionParamsSameValue(const ILayerRecord& layer) {
    if (layer.length() < 2) return true;
    const RegionPtr first = layer[0];
    for (int i = 1; i < layer.length(); ++i) {
        if (!layer[i]->equalRegionParam(*first)) return false;
    }
    return true;
}

void LayerRecordUtility::changeRegionParamsToPerArea(LayerRecord& layer) {
    if (layer.length() < 2) return;
    const RegionPtr first = layer[0];
    for (int i = 1; i < layer.length(); ++i) {
        // Regions may be shared with other layers, so the change goes into a clone that replaces
        // the old entry.
        MutableRegionPtr copy = layer[i]->clone();
        copy->setOnDelay(first->onDelay());
        copy->setOffDelay(first->offDelay());
        copy->setHysteresis(first->hysteresis());
        layer.setRegion(i, std::move(copy));
    }
}

}  // namespace qor
