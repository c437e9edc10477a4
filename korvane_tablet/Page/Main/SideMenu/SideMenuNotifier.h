#pragma once

#include <functional>

#include "Common/Signal.h"

namespace app {

// The side menu's one flag: whether the column shows labels beside its icons. It lives
// as long as the root page and is never stored, so every start shows the narrow column.
class SideMenuNotifier {
public:
    bool isExpanded() const { return _expanded; }
    // Stores and notifies every time.
    void setExpanded(bool expanded) {
        _expanded = expanded;
        _changed.notify();
    }
    void toggle() { setExpanded(!_expanded); }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

private:
    bool _expanded = false;
    qor::Signal<> _changed;
};

}  // namespace app
