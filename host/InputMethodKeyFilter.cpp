#include "InputMethodKeyFilter.h"

#include <QKeyEvent>

#include "platform/KeyMessage.h"

namespace host {

InputMethodKeyFilter::InputMethodKeyFilter(std::function<void()> disableInputMethod, QObject* parent)
    : QObject(parent), _disableInputMethod(std::move(disableInputMethod)) {}

bool InputMethodKeyFilter::closesInputMethod(std::uint32_t virtualKey, std::uint8_t scanCode) {
    return virtualKey == 0x15 || virtualKey == 0x19 || virtualKey == 0xE5 || scanCode == 0x70 || scanCode == 0xF3;
}

bool InputMethodKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // A key press that propagates to parent widgets is seen again; switching the
    // input method off twice does no harm.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto message = platform::KeyMessage::fromEvent(*static_cast<QKeyEvent*>(event));
        if (closesInputMethod(message.virtualKey, message.scanCode) && _disableInputMethod) _disableInputMethod();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace host
