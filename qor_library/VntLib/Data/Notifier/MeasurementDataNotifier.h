#pragma once

#include <functional>

#include "Common/ObservableValue.h"
#include "VntLib/Data/Measurement/MeasurementData.h"

namespace qor {

// Observable holder of the latest scan. Every update notifies (no comparison).
// `areaStateUnknown` is a separate flag set by the measurement monitoring task.
class MeasurementDataNotifier {
public:
    explicit MeasurementDataNotifier(MeasurementData initial = {});

    const MeasurementData& value() const { return _value.value(); }

    // Stores the scan and notifies, every time.
    void update(MeasurementData scan);
    // Stores an empty scan, clears the flag (whose listeners hear of it only when
    // it was set) and notifies.
    void clear();

    MeasurementType type() const { return value().type; }
    int layerId() const { return value().layer; }
    const ReadOnlyList<int>& range() const { return value().range; }
    const ReadOnlyList<int>& intensity() const { return value().intensity; }
    int detection() const { return value().detection; }

    // Compare-before-store: its listeners hear only of changes.
    ObservableValue<bool>& areaStateUnknown() { return _areaStateUnknown; }
    const ObservableValue<bool>& areaStateUnknown() const { return _areaStateUnknown; }

    [[nodiscard]] Subscription listen(std::function<void()> listener) { return _value.listen(std::move(listener)); }

private:
    ObservableValue<MeasurementData> _value;
    ObservableValue<bool> _areaStateUnknown{false};
};

}  // namespace qor
