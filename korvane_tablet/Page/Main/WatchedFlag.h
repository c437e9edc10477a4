#pragma once

#include <functional>
#include <utility>

#include "Common/ObservableValue.h"
#include "Common/Subscription.h"

namespace app {

// A bool that belongs to another part of the program, handed to a screen as three
// narrow operations: read it, listen to its changes and (where the screen may change
// it) write it. Any part left empty reads as false, listens to nothing and writes
// nothing, so a screen can be built before every owner exists.
struct WatchedFlag {
    std::function<bool()> read;
    std::function<qor::Subscription(std::function<void()>)> listen;
    std::function<void(bool)> write;

    bool value() const { return read ? read() : false; }
    [[nodiscard]] qor::Subscription subscribe(std::function<void()> listener) const {
        return listen ? listen(std::move(listener)) : qor::Subscription();
    }
    void set(bool value) const {
        if (write) write(value);
    }

    // Over an observable value that outlives every screen given the flag. Writes
    // compare before storing.
    static WatchedFlag of(qor::ObservableValue<bool>& value) {
        return {[&value] { return value.value(); },
                [&value](std::function<void()> listener) { return value.listen(std::move(listener)); },
                [&value](bool v) { value.set(v); }};
    }
    // A value that never changes.
    static WatchedFlag constant(bool value) {
        return {[value] { return value; }, nullptr, nullptr};
    }
};

}  // namespace app
