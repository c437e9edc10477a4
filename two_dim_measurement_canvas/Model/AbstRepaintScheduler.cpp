/*
 * Collects repaint requests from layers and carries them out in batches when the timer fires. A
 * layer's notification adds or merges an entry in a shared State, and flush takes the whole list,
 * repaints, and puts back what could not paint. The layers' callbacks hold that State weakly, so
 * they may outlive the scheduler.
 */
#include "Model/AbstRepaintScheduler.h"

#include <algorithm>

#include "Model/QtBatchTimer.h"

namespace canvas {

AbstRepaintScheduler::AbstRepaintScheduler(std::unique_ptr<IBatchTimer> timer)
    : _batchTimer(timer ? std::move(timer) : std::make_unique<QtBatchTimer>()) {
    _batchTimer->start(kBatchIntervalMs, [this] { flush(); });
}

AbstRepaintScheduler::~AbstRepaintScheduler() { release(); }

void AbstRepaintScheduler::merge(State& state, RepaintInfo info) {
    auto it = std::find_if(state.pending.begin(), state.pending.end(),
                           [&](const RepaintInfo& e) { return e.layer == info.layer; });
    if (it != state.pending.end()) {
        // A forced request stays forced: false followed by true gives one entry with true, at its
        // first position.
        it->force = it->force || info.force;
        return;
    }
    state.pending.push_back(std::move(info));
}

void AbstRepaintScheduler::subscribe(RepaintDelegateMixin& layer) {
    std::weak_ptr<State> weakState = _state;
    std::weak_ptr<void> alive = layer.aliveToken();
    RepaintDelegateMixin* target = &layer;
    layer.setNotify([weakState, alive, target](bool force) {
        auto state = weakState.lock();
        if (!state || state->released || alive.expired()) return;
        merge(*state, RepaintInfo{target, alive, [target](bool f) { return target->repaint(f); }, force});
    });
}

void AbstRepaintScheduler::release() {
    if (_state->released) return;
    _state->released = true;
    _state->pending.clear();
    _batchTimer->stop();
}

void AbstRepaintScheduler::flush() {
    auto state = _state;  // a repaint may release and destroy this scheduler
    if (state->released || state->pending.empty()) return;
    std::vector<RepaintInfo> batch;
    // Emptying the shared list first keeps requests made during a repaint from changing the list
    // being walked.
    batch.swap(state->pending);
    std::vector<RepaintInfo> retry;
    for (auto& entry : batch) {
        if (state->released) return;
        if (entry.alive.expired()) continue;
        if (!entry.repaint(entry.force)) retry.push_back(entry);
    }
    if (state->released) return;
    // Layers that could not paint go first, then what was asked while this ran.
    std::vector<RepaintInfo> asked;
    asked.swap(state->pending);
    // A layer that failed and also asked again ends up with one entry, in the retry's place.
    for (auto& entry : retry) merge(*state, std::move(entry));
    for (auto& entry : asked) merge(*state, std::move(entry));
}

}  // namespace canvas
