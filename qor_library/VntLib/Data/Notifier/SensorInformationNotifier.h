#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Common/ObservableValue.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace qor {

// Observable holder of the current sensor information. A full read publishes a
// new object (always a change); a status read merges into the current object
// without telling anyone.
class SensorInformationNotifier {
public:
    SensorInformationNotifier();
    explicit SensorInformationNotifier(std::shared_ptr<VntInformation> initial);

    // The current information. Holders of an earlier object keep it alive.
    std::shared_ptr<const VntInformation> value() const { return _value.value(); }

    // Stores the object; notifies only when it is a different object.
    void setValue(std::shared_ptr<VntInformation> information);

    // A new information over the records; listeners notified.
    void update(const std::vector<InformationRecord>& records);
    // The same content published again as a new object; listeners notified.
    void validityUpdate();
    // Merges the records into the current object in place; nobody is notified.
    void partialUpdate(const std::vector<InformationRecord>& records);

    [[nodiscard]] Subscription listen(std::function<void()> listener) { return _value.listen(std::move(listener)); }

private:
    ObservableValue<std::shared_ptr<VntInformation>> _value;
};

}  // namespace qor
