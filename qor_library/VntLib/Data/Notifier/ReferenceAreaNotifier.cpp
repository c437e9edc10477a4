/*
 * Swaps in new reference layers, then signals, so listeners read the new ones.
 */
#include "VntLib/Data/Notifier/ReferenceAreaNotifier.h"

#include <utility>

namespace qor {

void ReferenceAreaNotifier::update(std::vector<ReferenceLayerRecord> layers) {
    _area.layers = std::move(layers);
    _changed.notify();
}

}  // namespace qor
