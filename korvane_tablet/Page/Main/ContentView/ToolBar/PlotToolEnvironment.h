#pragma once

#include <functional>
#include <vector>

#include "Common/Subscription.h"
#include "Page/Actions/ZoomDirection.h"
#include "Page/Main/MenuBar/ToolOperation.h"
#include "Page/Main/ViewMode.h"

namespace app {

// What the plot tool row under a measurement canvas reads and runs. Empty reads count
// as false (monitor for the view mode); an empty operation disables its button.
struct PlotToolEnvironment {
    using Listen = std::function<qor::Subscription(std::function<void()>)>;

    std::function<ViewMode()> viewMode;
    std::function<bool()> connected;
    std::function<bool()> isPausing;
    std::function<bool()> isFlip;
    // Every observable the row follows; each change rebuilds it.
    std::vector<Listen> triggers;

    std::function<void(ZoomDirection)> zoom;
    ToolOperation flip;
    ToolOperation rotate;
    ToolOperation pause;
    ToolOperation resume;
};

}  // namespace app
