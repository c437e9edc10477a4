#pragma once

#include <functional>

#include "Page/Main/SideMenu/SideMenuEnvironment.h"
#include "Page/Main/SideMenu/SideMenuNotifier.h"
#include "Page/Main/StatusLabel/StatusBarEnvironment.h"

namespace app {

class RootPage;
class SideMenuWidget;
class StatusBarWidget;

// The side menu's and the status bar's link to the root page's shared state. It fills
// both environments from what the root page holds (view mode, pause flag, link type,
// connection, sensor state and information) and keeps the side menu's expanded flag.
// State whose owner is not in the root page yet (recorder, log player, area previews,
// teaching, page edit marks, canvas orientation) is reached through the hooks below.
class RootBars {
public:
    explicit RootBars(RootPage& root);
    RootBars(const RootBars&) = delete;
    RootBars& operator=(const RootBars&) = delete;

    SideMenuNotifier& sideMenuNotifier() { return _sideMenuNotifier; }
    // The environments, for owners that join later to fill their hooks (and triggers)
    // before the widgets are made.
    SideMenuEnvironment& sideMenuEnvironment() { return _sideMenu; }
    StatusBarEnvironment& statusBarEnvironment() { return _statusBar; }
    // Extra state the root page does not hold; each is read at every rebuild.
    std::function<void(SideMenuState&)> completeSideMenuState;
    std::function<void(StatusBarState&)> completeStatusBarState;

    // Makes both widgets and puts them into the root page's frame.
    void install();

private:
    RootPage& _root;
    SideMenuNotifier _sideMenuNotifier;
    SideMenuEnvironment _sideMenu;
    StatusBarEnvironment _statusBar;
};

}  // namespace app
