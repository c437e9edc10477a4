#include "SettingItem/SettingInputElement.h"

#include <QApplication>

namespace inputs {

std::optional<BroughtIntoRange> SettingInputElement::commitFocused() {
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto* element = qobject_cast<SettingInputElement*>(widget)) {
            std::optional<BroughtIntoRange> brought = element->commitTyped();
            // The row names its outermost input; an input may hold another (a field in its frame).
            for (QWidget* named = element; brought && named && !named->isWindow(); named = named->parentWidget()) {
                if (qobject_cast<SettingInputElement*>(named) && !named->accessibleName().isEmpty()) {
                    brought->name = named->accessibleName();
                    break;
                }
            }
            return brought;
        }
        if (widget->isWindow()) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace inputs
