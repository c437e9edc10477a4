#include "platform/KeyMessage.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace host::platform {

KeyMessage KeyMessage::fromEvent(const QKeyEvent& event) {
    KeyMessage message;
    // Native codes are virtual keys and scan codes only on Windows; elsewhere they
    // are key symbols and key codes that would collide with the table.
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        message.virtualKey = event.nativeVirtualKey();
        message.scanCode = static_cast<std::uint8_t>(event.nativeScanCode() & 0xFF);
    }
    switch (event.key()) {
        case Qt::Key_Kana_Lock:
        case Qt::Key_Kana_Shift:
        case Qt::Key_Hangul:
            message.virtualKey = 0x15;  // kana / hangul
            break;
        case Qt::Key_Kanji:
        case Qt::Key_Hangul_Hanja:
            message.virtualKey = 0x19;  // kanji / hanja
            break;
        default:
            break;
    }
    return message;
}

}  // namespace host::platform
