/*
 * Replaces the held area data whole, either compared first in setValue or always announced in
 * update.
 */
#include "VntLib/Data/Notifier/AreaDataNotifier.h"

#include <utility>

namespace qor {

AreaDataNotifier::AreaDataNotifier() : AreaDataNotifier(AreaData{}) {}

AreaDataNotifier::AreaDataNotifier(AreaData initial)
    : _value(std::make_shared<const AreaData>(std::move(initial))) {}

void AreaDataNotifier::setValue(std::shared_ptr<const AreaData> areaData) {
    // A null pointer becomes a default AreaData, so the held pointer is never null.
    if (!areaData) areaData = std::make_shared<const AreaData>();
    _value.set(std::move(areaData));
}

void AreaDataNotifier::update(std::vector<AreaRecord> areas) {
    _value.publish(std::make_shared<const AreaData>(std::move(areas)));
}

}  // namespace qor
