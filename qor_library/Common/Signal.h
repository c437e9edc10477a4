#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Common/Subscription.h"

namespace qor {

// Ordered listeners. Listeners are called in the order they were added. A
// listener removed while a notification runs is not called afterwards; one
// added while it runs is called from the next notification on.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription listen(Listener listener) {
        auto entry = std::make_shared<Entry>(Entry{std::move(listener), true});
        _state->entries.push_back(entry);
        std::weak_ptr<State> weakState = _state;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakState, weakEntry] {
            auto state = weakState.lock();
            auto e = weakEntry.lock();
            if (!e) return;
            e->active = false;
            if (state) {
                auto& v = state->entries;
                v.erase(std::remove(v.begin(), v.end(), e), v.end());
            }
        });
    }

    void notify(Args... args) const {
        // Snapshot: listeners may subscribe or unsubscribe while being called,
        // and the signal's owner may even be destroyed by one of them.
        auto state = _state;
        const auto snapshot = state->entries;
        for (const auto& entry : snapshot) {
            if (entry->active) {
                entry->listener(args...);
            }
        }
    }

    std::size_t listenerCount() const { return _state->entries.size(); }

private:
    struct Entry {
        Listener listener;
        bool active;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace qor
