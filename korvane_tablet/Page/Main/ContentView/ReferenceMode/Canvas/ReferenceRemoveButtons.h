#pragma once

#include "Painter/Interfaces/ButtonKind.h"

namespace app {

// The mouse buttons with which a tap removes a reference object; the generator sets them per
// edit mode.
struct ReferenceRemoveButtons {
    bool left = false;
    bool right = false;

    bool isSet(canvas::ButtonKind button) const { return button == canvas::ButtonKind::left ? left : right; }
    void setEnable(canvas::ButtonKind button, bool enable) { (button == canvas::ButtonKind::left ? left : right) = enable; }
    bool operator==(const ReferenceRemoveButtons&) const = default;
};

}  // namespace app
