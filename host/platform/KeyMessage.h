#pragma once

#include <cstdint>

class QKeyEvent;

namespace host::platform {

// A key-down message as the message loop sees it: the virtual-key code and the
// scan-code byte (bits 16 to 23 of the message's second parameter).
struct KeyMessage {
    std::uint32_t virtualKey = 0;
    std::uint8_t scanCode = 0;

    // From a key event: its native codes where they are virtual keys and scan
    // codes (Windows); keys of the input method named by their Qt key get the
    // virtual-key code of that key on every platform.
    static KeyMessage fromEvent(const QKeyEvent& event);
};

}  // namespace host::platform
