/*
 * Publishes scans as the latest value and resets scan and flag together.
 */
#include "VntLib/Data/Notifier/MeasurementDataNotifier.h"

#include <utility>

namespace qor {

MeasurementDataNotifier::MeasurementDataNotifier(MeasurementData initial) {
    update(std::move(initial));
}

void MeasurementDataNotifier::update(MeasurementData scan) {
    _value.publish(std::move(scan));
}

void MeasurementDataNotifier::clear() {
    // Stored silently first, so flag listeners already find the empty scan.
    _value.assignSilently(MeasurementData{});
    _areaStateUnknown.set(false);
    _value.notifyListeners();
}

}  // namespace qor
