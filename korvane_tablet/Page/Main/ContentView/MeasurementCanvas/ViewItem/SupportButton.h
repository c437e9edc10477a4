#pragma once

#include <set>

#include "Painter/Interfaces/ButtonKind.h"

namespace app {

// The mouse buttons with which a tap removes the object that owns the set.
class SupportButton {
public:
    bool isSet(canvas::ButtonKind button) const { return buttons.count(button) != 0; }
    void setEnable(canvas::ButtonKind button, bool enable) {
        if (enable) {
            buttons.insert(button);
        } else {
            buttons.erase(button);
        }
    }

    std::set<canvas::ButtonKind> buttons;
};

}  // namespace app
