#pragma once

#include <functional>
#include <utility>

#include "Common/Signal.h"

namespace qor {

// A value with listeners. Each setter states its rule:
//   set()     compare before store; notifies only when the value changed
//   publish() stores and always notifies (a new object always counts as a change)
//   assignSilently() stores without notifying anyone
template <class T>
class ObservableValue {
public:
    ObservableValue() = default;
    explicit ObservableValue(T initial) : _value(std::move(initial)) {}

    const T& value() const { return _value; }

    bool set(T value) {
        if (_value == value) return false;
        _value = std::move(value);
        _changed.notify();
        return true;
    }

    void publish(T value) {
        _value = std::move(value);
        _changed.notify();
    }

    void assignSilently(T value) { _value = std::move(value); }

    void notifyListeners() const { _changed.notify(); }

    [[nodiscard]] Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

private:
    T _value{};
    Signal<> _changed;
};

}  // namespace qor
