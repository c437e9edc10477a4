#pragma once

#include <functional>
#include <vector>

#include "Common/Subscription.h"
#include "Page/Main/StatusLabel/StatusBarState.h"

namespace app {

// Where the status bar reads from: its state at this moment, and every observable it
// follows (each change rebuilds the labels).
struct StatusBarEnvironment {
    using Listen = std::function<qor::Subscription(std::function<void()>)>;

    std::function<StatusBarState()> readState;
    std::vector<Listen> triggers;
};

}  // namespace app
