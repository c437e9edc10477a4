#include "Page/Main/WindowCloseItem.h"

#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace app {

namespace {
constexpr const char* kWindowCloseItemProperty = "korvaneCloseItemEnabled";
}

void WindowCloseItem::setEnabled(QWidget* window, bool enabled) {
    if (!window) return;
    window->setProperty(kWindowCloseItemProperty, enabled);
    // The frame's close button follows the item. The native window's flags are changed
    // directly, which keeps the window on screen (a widget flag change would re-create it).
    if (QWindow* handle = window->windowHandle()) {
        Qt::WindowFlags flags = handle->flags();
        if (enabled) {
            flags |= Qt::WindowCloseButtonHint;
        } else {
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinMaxButtonsHint;
            flags &= ~Qt::WindowCloseButtonHint;
        }
        handle->setFlags(flags);
    }
}

bool WindowCloseItem::isEnabled(const QWidget* window) {
    if (!window) return true;
    const QVariant value = window->property(kWindowCloseItemProperty);
    return !value.isValid() || value.toBool();
}

}  // namespace app
