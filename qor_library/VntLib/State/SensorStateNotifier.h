#pragma once

#include <functional>
#include <string_view>

#include "Common/ObservableValue.h"
#include "VntLib/State/SensorState.h"

namespace qor {

// The sensor's operating state; unknown until an information reply sets it.
// Listeners are told only when the state changes.
class SensorStateNotifier {
public:
    SensorState value() const { return _value.value(); }

    void update(std::string_view stateText) { _value.set(toSensorState(stateText)); }

    [[nodiscard]] Subscription listen(std::function<void()> listener) {
        return _value.listen(std::move(listener));
    }

private:
    ObservableValue<SensorState> _value{SensorState::unknown};
};

}  // namespace qor
