#pragma once

#include <functional>

namespace app {

// The area editor's teaching operations that the action bar's buttons start.
struct ActionBarActions {
    std::function<void()> cancelTeaching;
    std::function<void()> finishTeaching;
    std::function<void()> startTeaching;
};

}  // namespace app
