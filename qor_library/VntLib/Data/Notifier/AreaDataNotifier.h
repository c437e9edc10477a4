#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Common/ObservableValue.h"
#include "VntLib/Data/Area/AreaData.h"

namespace qor {

// Observable holder of the sensor's current area data. The held object is never
// changed in place; it is replaced whole, and every update publishes a new
// object (always a change).
class AreaDataNotifier {
public:
    AreaDataNotifier();
    explicit AreaDataNotifier(AreaData initial);

    const std::shared_ptr<const AreaData>& value() const { return _value.value(); }

    // Stores the object; notifies only when it is a different object.
    void setValue(std::shared_ptr<const AreaData> areaData);

    // Stores a new AreaData over the given list and notifies, every time.
    void update(std::vector<AreaRecord> areas);

    [[nodiscard]] Subscription listen(std::function<void()> listener) { return _value.listen(std::move(listener)); }

private:
    ObservableValue<std::shared_ptr<const AreaData>> _value;
};

}  // namespace qor
