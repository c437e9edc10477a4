/*
 * Holds sensor information as a shared object that full reads replace and status reads edit in
 * place. After partialUpdate, earlier callers of value() see the merged records in the object they
 * hold, and validityUpdate announces the current records as a new object.
 */
#include "VntLib/Data/Notifier/SensorInformationNotifier.h"

namespace qor {

SensorInformationNotifier::SensorInformationNotifier()
    : SensorInformationNotifier(std::make_shared<VntInformation>()) {}

SensorInformationNotifier::SensorInformationNotifier(std::shared_ptr<VntInformation> initial)
    : _value(initial ? std::move(initial) : std::make_shared<VntInformation>()) {}

void SensorInformationNotifier::setValue(std::shared_ptr<VntInformation> information) {
    // Null becomes empty information, because validityUpdate and partialUpdate dereference the
    // pointer unchecked.
    if (!information) information = std::make_shared<VntInformation>();
    _value.set(std::move(information));
}

void SensorInformationNotifier::update(const std::vector<InformationRecord>& records) {
    _value.publish(std::make_shared<VntInformation>(records));
}

void SensorInformationNotifier::validityUpdate() {
    _value.publish(std::make_shared<VntInformation>(_value.value()->records()));
}

void SensorInformationNotifier::partialUpdate(const std::vector<InformationRecord>& records) {
    _value.value()->update(records);
}

}  // namespace qor
