#pragma once

#include <functional>

#include "Common/ObservableValue.h"

namespace qor {

// The shared "sensor is connected" flag. Both links write it; while it is
// blocked (the sensor service retrying a connection) writes change nothing and
// tell nobody. Listeners are told only when the value changes.
class ConnectingNotifier {
public:
    explicit ConnectingNotifier(bool initial = false) : _value(initial) {}

    bool value() const { return _value.value(); }

    // Stores the value unless blocked; notifies only on change. Answers whether
    // the value was stored and changed.
    bool setValue(bool value) {
        if (_blocked) return false;
        return _value.set(value);
    }

    void block() { _blocked = true; }
    void unblock() { _blocked = false; }
    bool isBlocked() const { return _blocked; }

    [[nodiscard]] Subscription listen(std::function<void()> listener) {
        return _value.listen(std::move(listener));
    }

private:
    ObservableValue<bool> _value;
    bool _blocked = false;
};

}  // namespace qor
