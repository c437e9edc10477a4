#pragma once

#include <functional>

class QObject;

namespace app {

// The bars (tool bar, menu bar, side menu, status bar, teaching strip) rebuild on every
// change of the state they follow. Applying a whole file changes that state many times in
// a row; while a batch is open on the window thread, a bar's rebuild is only noted, and
// when the outermost batch closes each noted bar rebuilds once from the state then
// current. Outside a batch every rebuild runs at once.
// A batch must not stay open across a wait for the event loop (a dialog, a timer): the
// bars would show stale state meanwhile.
class BarRebuildBatch {
public:
    BarRebuildBatch();
    ~BarRebuildBatch();
    BarRebuildBatch(const BarRebuildBatch&) = delete;
    BarRebuildBatch& operator=(const BarRebuildBatch&) = delete;

    // Runs `rebuild` now, or, inside a batch, once for `bar` when the batch closes (in the
    // order the bars first asked). A bar deleted before then is skipped.
    static void request(QObject* bar, const std::function<void()>& rebuild);

    // The listener a bar hands to the notifiers it follows: its rebuild through request().
    template <class Bar>
    static std::function<void()> follower(Bar* bar) {
        return [bar] { request(bar, [bar] { bar->rebuild(); }); };
    }
};

}  // namespace app
