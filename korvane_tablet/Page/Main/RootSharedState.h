#pragma once

#include <memory>

#include "Page/Main/ContentView/ContentViewNotifier.h"
#include "Page/Main/RootPageNotifier.h"

namespace app {

// Level 1 of the root page's shared state: the canvases and every page-state object.
// Each object is made once, at the level's build or at its first look-up, and kept
// until the window closes; a second look-up gives the same object.
class RootSharedState {
public:
    RootSharedState();
    ~RootSharedState();
    RootSharedState(const RootSharedState&) = delete;
    RootSharedState& operator=(const RootSharedState&) = delete;

    // Made at first use.
    RootPageNotifier& rootPageNotifier();
    ContentViewNotifier& contentViewNotifier();

    // The canvas state of canvas 0, the canvas provider and the multi-canvas
    // controller are made at the level's build; the page-state objects of the area
    // editor, the parameter pages, the reference page, the simulation, the side menu,
    // the recorder state, the project file state, the history and clipboard hosts
    // follow rootPageNotifier()'s pattern: a unique_ptr member made by its getter.

private:
    std::unique_ptr<RootPageNotifier> _rootPageNotifier;
    std::unique_ptr<ContentViewNotifier> _contentViewNotifier;
};

}  // namespace app
