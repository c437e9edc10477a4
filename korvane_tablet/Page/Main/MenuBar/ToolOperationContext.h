#pragma once

#include <functional>

#include "Common/Subscription.h"
#include "Page/Main/MenuBar/ToolOperationState.h"
#include "Page/Main/MenuBar/ToolOperationTargets.h"

namespace app {

// The screen context of the menus and the tool bar: the state the operations read,
// one listener registration for every value they watch, and the operations' targets.
struct ToolOperationContext {
    std::function<ToolOperationState()> state;
    // Registers a listener called whenever a watched value changes.
    std::function<qor::Subscription(std::function<void()>)> listen;
    ToolOperationTargets targets;

    ToolOperationState read() const { return state ? state() : ToolOperationState{}; }
};

}  // namespace app
