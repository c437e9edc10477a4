#pragma once

#include <vector>

#include "Page/Main/ActionBar/ActionBarActions.h"
#include "Page/Main/ActionBar/ActionBarFlags.h"

class QWidget;

namespace app {

class ActionBarButton;

// Decides the action bar's buttons and their visibility for a view mode.
class ActionButtonsFactory {
public:
    ActionButtonsFactory() = delete;

    // In the area editor: cancel, finish, confirm region, in this order, each with its
    // visible flag from the teaching flags and the connection. No other mode has a list.
    static std::vector<ActionBarButton*> generateButtons(const ActionBarFlags& flags, const ActionBarActions& actions,
                                                         QWidget* parent);
};

}  // namespace app
