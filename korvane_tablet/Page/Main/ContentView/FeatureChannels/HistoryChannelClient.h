#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "Page/Main/ContentView/FeatureChannels/IChannelClient.h"

namespace app {

// The undo and redo history as its user sees it. A slot is a number the user chooses (the area
// editor: area x number of layers + layer). The functions are filled by HistoryChannelHost<T>.
template <class T>
class HistoryChannelClient : public IChannelClient {
public:
    // The host's functions, in binding order.
    struct Functions {
        std::function<void(int, T)> commit;
        std::function<std::optional<T>(int, T)> redo;
        std::function<std::optional<T>(int, T)> undo;
        std::function<void(int)> clear;
        std::function<void()> clearAll;
        std::function<void(int)> resize;
        std::function<bool()> block;
        std::function<bool()> unblock;
    };

    // Replaces every function: the last binding wins.
    void bind(Functions functions) { _functions = std::move(functions); }
    bool isBound() const { return static_cast<bool>(_functions.commit); }

    // Records the state before a change (dropped while the history is blocked).
    void commit(int slot, T value) const { call("commit", _functions.commit, slot, std::move(value)); }
    // The state to go back to, or none; the current state becomes redoable.
    std::optional<T> undo(int slot, T current) const {
        return call("undo", _functions.undo, slot, std::move(current));
    }
    std::optional<T> redo(int slot, T current) const {
        return call("redo", _functions.redo, slot, std::move(current));
    }
    void clear(int slot) const { call("clear", _functions.clear, slot); }
    void clearAll() const { call("clearAll", _functions.clearAll); }
    // n empty slots; also used when the number of slots is unchanged (discards the history).
    void resize(int n) const { call("resize", _functions.resize, n); }
    bool block() const { return call("block", _functions.block); }
    bool unblock() const { return call("unblock", _functions.unblock); }

private:
    template <class F, class... Args>
    static auto call(const char* name, const F& function, Args&&... args) {
        if (!function) failUnbound("HistoryChannelClient", name);
        return function(std::forward<Args>(args)...);
    }

    Functions _functions;
};

}  // namespace app
