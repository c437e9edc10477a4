#pragma once

#include <QColor>

namespace app {

// Colours of the action bar: high-priority buttons on the primary colour, the others grey.
struct ActionBarColors {
    QColor highPriorityButton;
    QColor highPriorityButtonPressed;
    QColor grey;
    QColor grey400;
};

}  // namespace app
