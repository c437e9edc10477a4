#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Model/IBatchTimer.h"
#include "Model/RepaintDelegateMixin.h"

namespace canvas {

// Merges the repaint requests of its layers and carries them out together once per
// tick (33 ms): at most one repaint per layer and tick, forced when any merged
// request was. A layer that cannot paint yet keeps its request for the next tick.
class AbstRepaintScheduler {
public:
    static constexpr int kBatchIntervalMs = 33;

    // Starts the timer (a QTimer unless another is given).
    explicit AbstRepaintScheduler(std::unique_ptr<IBatchTimer> timer = nullptr);
    virtual ~AbstRepaintScheduler();
    AbstRepaintScheduler(const AbstRepaintScheduler&) = delete;
    AbstRepaintScheduler& operator=(const AbstRepaintScheduler&) = delete;

    void subscribe(RepaintDelegateMixin& layer);
    // Stops the timer: nothing is flushed afterwards.
    void release();
    bool isReleased() const { return _state->released; }

    // One tick: carries out the pending requests.
    void flush();
    std::size_t pendingCount() const { return _state->pending.size(); }

private:
    struct RepaintInfo {
        const RepaintDelegateMixin* layer;
        std::weak_ptr<void> alive;
        std::function<bool(bool)> repaint;
        bool force;
    };
    struct State {
        std::vector<RepaintInfo> pending;  // insertion order
        bool released = false;
    };
    static void merge(State& state, RepaintInfo info);

    std::unique_ptr<IBatchTimer> _batchTimer;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace canvas
