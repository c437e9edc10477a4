#include "Page/Main/MenuBar/RootToolOperationContext.h"

#include <memory>
#include <vector>

#include "Page/Main/RootPage.h"

namespace app {

ToolOperationContext RootToolOperationContext::make(RootPage& root) {
    ToolOperationContext context;
    RootPage* page = &root;
    context.state = [page] {
        ToolOperationState state;
        state.viewMode = page->sharedState().rootPageNotifier().viewMode();
        state.connected = page->sensorState().connectingNotifier().value();
        return state;
    };
    context.listen = [page](std::function<void()> listener) {
        // One handle for both registrations: dropping it ends both.
        auto shared = std::make_shared<std::function<void()>>(std::move(listener));
        auto handles = std::make_shared<std::vector<qor::Subscription>>();
        handles->push_back(page->sharedState().rootPageNotifier().listen([shared] { (*shared)(); }));
        handles->push_back(page->sensorState().connectingNotifier().listen([shared] { (*shared)(); }));
        return qor::Subscription([handles] { handles->clear(); });
    };
    return context;
}

}  // namespace app
