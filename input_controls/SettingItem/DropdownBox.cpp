#include "SettingItem/DropdownBox.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace inputs {

void DropdownBox::wheelEvent(QWheelEvent* event) {
    // A wheel turning over a form must not change settings by accident.
    event->ignore();
}

void DropdownBox::keyPressEvent(QKeyEvent* event) {
    if (_locked) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

}  // namespace inputs
