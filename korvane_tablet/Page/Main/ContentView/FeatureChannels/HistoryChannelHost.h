#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Common/Signal.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelClient.h"
#include "Page/Main/ContentView/FeatureChannels/IChannelSource.h"

namespace app {

// Owns the undo and redo stacks of one editor, one pair per slot, without depth limit. Only a
// bound HistoryChannelClient<T> reaches the stack operations; the tool bar reads canUndo and
// canRedo and listens for changes here.
//
// Every undo and redo of a valid slot notifies, also when its stack was empty. While the
// history is blocked (a drag, teaching, an open vertex cell) commits are dropped, and undo and
// redo give none and change nothing: the owner of the block is in the middle of a change that
// it ends by storing one step itself, so an undo then would record a half-done state as
// redoable and lose the step below it.
template <class T>
class HistoryChannelHost : public IChannelSource {
public:
    void connectClient(IChannelClient& client) override {
        handleClient<HistoryChannelClient<T>>(client, [this](HistoryChannelClient<T>& c) {
            c.bind({
                [this](int slot, T value) { _commit(slot, std::move(value)); },
                [this](int slot, T current) { return _redo(slot, std::move(current)); },
                [this](int slot, T current) { return _undo(slot, std::move(current)); },
                [this](int slot) { _clear(slot); },
                [this] { _clearAll(); },
                [this](int n) { _resize(n); },
                [this] { return block(); },
                [this] { return unblock(); },
            });
        });
    }

    bool canUndo(int slot) const { return hasEntries(_undoStacks, slot); }
    bool canRedo(int slot) const { return hasEntries(_redoStacks, slot); }

    // Sets blocked; gives true. Does not notify.
    bool block() {
        _blocked = true;
        return true;
    }
    // Clears blocked; gives false. Does not notify.
    bool unblock() {
        _blocked = false;
        return false;
    }
    bool isBlocked() const { return _blocked; }

    int slotCount() const { return static_cast<int>(_undoStacks.size()); }
    // Entries of a slot's stacks, 0 for a slot that does not exist.
    int undoDepth(int slot) const { return depth(_undoStacks, slot); }
    int redoDepth(int slot) const { return depth(_redoStacks, slot); }

    // Both stacks of every slot, to be put back whole by restore.
    struct Stacks {
        std::vector<std::vector<T>> undo;
        std::vector<std::vector<T>> redo;
    };
    Stacks stacks() const { return {_undoStacks, _redoStacks}; }
    // Holds the stacks again, then notifies.
    void restore(Stacks stacks) {
        _undoStacks = std::move(stacks.undo);
        _redoStacks = std::move(stacks.redo);
        _changed.notify();
    }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

private:
    using Stack = std::vector<T>;

    bool isValid(int slot) const {
        return slot >= 0 && static_cast<std::size_t>(slot) < _undoStacks.size() &&
               static_cast<std::size_t>(slot) < _redoStacks.size();
    }
    static bool hasEntries(const std::vector<Stack>& stacks, int slot) {
        return slot >= 0 && static_cast<std::size_t>(slot) < stacks.size() && !stacks[slot].empty();
    }
    static int depth(const std::vector<Stack>& stacks, int slot) {
        if (slot < 0 || static_cast<std::size_t>(slot) >= stacks.size()) return 0;
        return static_cast<int>(stacks[slot].size());
    }

    void _commit(int slot, T value) {
        if (_blocked || !isValid(slot)) return;
        _undoStacks[slot].push_back(std::move(value));
        _redoStacks[slot].clear();
        _changed.notify();
    }

    // Moves the top of `from` out and puts the current value on `to`; none when `from` is empty.
    std::optional<T> step(std::vector<Stack>& from, std::vector<Stack>& to, int slot, T current) {
        if (!isValid(slot)) return std::nullopt;
        std::optional<T> result;
        if (!_blocked && !from[slot].empty()) {
            result = std::move(from[slot].back());
            from[slot].pop_back();
            to[slot].push_back(std::move(current));
        }
        _changed.notify();
        return result;
    }
    std::optional<T> _undo(int slot, T current) { return step(_undoStacks, _redoStacks, slot, std::move(current)); }
    std::optional<T> _redo(int slot, T current) { return step(_redoStacks, _undoStacks, slot, std::move(current)); }

    void _clear(int slot) {
        if (!isValid(slot)) return;
        _undoStacks[slot].clear();
        _redoStacks[slot].clear();
        _changed.notify();
    }

    void _clearAll() {
        for (Stack& s : _undoStacks) s.clear();
        for (Stack& s : _redoStacks) s.clear();
        _changed.notify();
    }

    void _resize(int n) {
        const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
        _redoStacks.assign(count, Stack{});
        _undoStacks.assign(count, Stack{});
    }

    std::vector<Stack> _redoStacks;
    std::vector<Stack> _undoStacks;
    bool _blocked = false;
    qor::Signal<> _changed;
};

}  // namespace app
