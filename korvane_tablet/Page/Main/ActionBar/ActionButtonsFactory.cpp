/*
 * Maps the view mode and teaching flags to a fresh list of buttons, which belong to the given
 * parent.
 */
#include "Page/Main/ActionBar/ActionButtonsFactory.h"

#include "Page/Main/ActionBar/CancelTeachingButton.h"
#include "Page/Main/ActionBar/FinishTeachingButton.h"
#include "Page/Main/ActionBar/SetTeachingParamButton.h"

namespace app {

std::vector<ActionBarButton*> ActionButtonsFactory::generateButtons(const ActionBarFlags& flags,
                                                                    const ActionBarActions& actions, QWidget* parent) {
    if (flags.viewMode != ViewMode::areaEditor) return {};
    // While connected with only isInTeachingSetting true, cancel and confirm show and finish is
    // hidden; losing the connection then hides cancel alone.
    return {
        new CancelTeachingButton(flags.connected && flags.isInTeachingSetting, actions.cancelTeaching, parent),
        new FinishTeachingButton(flags.isTeaching, actions.finishTeaching, parent),
        new SetTeachingParamButton(flags.isInTeachingSetting, actions.startTeaching, parent),
    };
}

}  // namespace app
