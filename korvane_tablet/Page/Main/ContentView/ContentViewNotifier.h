#pragma once

#include <functional>

#include "Common/Signal.h"
#include "Page/Main/ViewMode.h"

namespace app {

// The view mode whose page is on screen after a completed switch. The setter always
// notifies, also when the mode is unchanged.
class ContentViewNotifier {
public:
    ViewMode currentViewMode() const { return _currentViewMode; }
    void setCurrentViewMode(ViewMode mode) {
        _currentViewMode = mode;
        _changed.notify();
    }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

private:
    ViewMode _currentViewMode = ViewMode::monitor;
    qor::Signal<> _changed;
};

}  // namespace app
