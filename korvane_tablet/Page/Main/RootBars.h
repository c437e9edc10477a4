#pragma once

#include <functional>
#include <memory>

#include <QPointer>

#include "Common/Subscription.h"
#include "Page/Main/SideMenu/SideMenuEnvironment.h"
#include "Page/Main/SideMenu/SideMenuNotifier.h"
#include "Page/Main/StatusLabel/StatusBarEnvironment.h"

namespace app {

class DisplayActionLogic;
class RootDisplayTarget;
class RootPage;
class SideMenuWidget;
class StatusBarWidget;
struct PlotToolEnvironment;

// The bars' link to the root page's shared state. It fills the side menu's and the status
// bar's environments from what the root page holds (view mode, pause flag, link type,
// connection, sensor state and information, recorder, log player, teaching, canvas
// orientation) and keeps the side menu's expanded flag. It makes the tool bar that
// stands above every page and the plot tool row beneath each measurement canvas.
// State whose owner is not in the root page yet (area previews, page edit marks) is
// reached through the hooks below.
class RootBars {
public:
    explicit RootBars(RootPage& root);
    ~RootBars();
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

    // Makes the side menu, the tool bar and the status bar and puts them into the root
    // page's frame.
    void install();

    // A measurement canvas with the plot tool row beneath it.
    QWidget* withPlotTools(QWidget* canvas);
    PlotToolEnvironment plotToolEnvironment();
    DisplayActionLogic& displayActions() { return *_displayActions; }

private:
    RootPage& _root;
    SideMenuNotifier _sideMenuNotifier;
    SideMenuEnvironment _sideMenu;
    StatusBarEnvironment _statusBar;
    std::unique_ptr<RootDisplayTarget> _displayTarget;
    std::unique_ptr<DisplayActionLogic> _displayActions;
    qor::Subscription _toolBarPage;
};

}  // namespace app
