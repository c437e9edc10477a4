#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "Page/Main/SideMenu/SideMenuEnvironment.h"

namespace app {

// The mode change of the side menu: the confirmation with its clean-up, then the switch.
class SideMenuLogic {
public:
    SideMenuLogic() = delete;

    // Whether the change from `current` to `target` may happen. It may ask (recording,
    // replay, teaching) and fixes the preview selection; it never sets the view mode.
    static QCoro::Task<bool> confirmChangeMode(QPointer<QWidget> context, SideMenuEnvironment* env, ViewMode current,
                                               ViewMode target);
    // A mode button's press: confirm, then set the mode (notifying also when it is the
    // current one) and bring the canvases in step. Stops when the menu went meanwhile.
    static QCoro::Task<> changeMode(QPointer<QWidget> context, SideMenuEnvironment* env, ViewMode target);
};

}  // namespace app
