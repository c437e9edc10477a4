#include "SettingItem/SettingInputElement.h"

#include <QApplication>

namespace inputs {

void SettingInputElement::commitFocused() {
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto* element = qobject_cast<SettingInputElement*>(widget)) {
            element->commitTyped();
            return;
        }
        if (widget->isWindow()) return;
    }
}

}  // namespace inputs
