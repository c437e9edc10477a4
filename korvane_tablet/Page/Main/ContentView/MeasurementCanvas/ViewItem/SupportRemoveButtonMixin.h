#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SupportButton.h"

namespace app {

// Gives an object its own set of remove buttons.
class SupportRemoveButtonMixin {
public:
    virtual ~SupportRemoveButtonMixin() = default;

    bool isRemoveEnable(canvas::ButtonKind button) const { return supportButton.isSet(button); }
    void enableRemove(canvas::ButtonKind button, bool enable) { supportButton.setEnable(button, enable); }
    // Takes the left and the right button as the other object holds them.
    void copyFrom(const SupportRemoveButtonMixin& other) {
        for (const auto button : {canvas::ButtonKind::left, canvas::ButtonKind::right}) {
            supportButton.setEnable(button, other.supportButton.isSet(button));
        }
    }

    SupportButton supportButton;
};

}  // namespace app
