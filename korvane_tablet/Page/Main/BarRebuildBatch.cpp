#include "Page/Main/BarRebuildBatch.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace app {

namespace bar_rebuild_batch_detail {

struct Pending {
    QPointer<QObject> bar;
    const QObject* key = nullptr;
    std::function<void()> rebuild;
};

// Window thread only, like the bars themselves.
struct State {
    int depth = 0;
    std::vector<Pending> pending;
};

State& state() {
    static State s;
    return s;
}

}  // namespace bar_rebuild_batch_detail

BarRebuildBatch::BarRebuildBatch() { ++bar_rebuild_batch_detail::state().depth; }

BarRebuildBatch::~BarRebuildBatch() {
    bar_rebuild_batch_detail::State& s = bar_rebuild_batch_detail::state();
    if (--s.depth > 0) return;
    // A rebuild may change state that another bar follows: with the batch closed, that
    // bar rebuilds at once, and its noted rebuild below then runs on the same state.
    std::vector<bar_rebuild_batch_detail::Pending> due = std::exchange(s.pending, {});
    for (bar_rebuild_batch_detail::Pending& entry : due) {
        if (entry.bar) entry.rebuild();
    }
}

void BarRebuildBatch::request(QObject* bar, const std::function<void()>& rebuild) {
    bar_rebuild_batch_detail::State& s = bar_rebuild_batch_detail::state();
    if (s.depth == 0) {
        rebuild();
        return;
    }
    // A bar deleted since it asked leaves a null pointer: a new object at its address is
    // another bar.
    const bool noted = std::any_of(s.pending.begin(), s.pending.end(),
                                   [bar](const bar_rebuild_batch_detail::Pending& e) { return e.key == bar && e.bar; });
    if (!noted) s.pending.push_back(bar_rebuild_batch_detail::Pending{QPointer<QObject>(bar), bar, rebuild});
}

}  // namespace app
