#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

namespace host {

// The message loop's watch on key presses: when a key of the input method is
// pressed, the input method is switched off before the key is processed (the
// key itself goes on as usual).
class InputMethodKeyFilter : public QObject {
    Q_OBJECT
public:
    // `disableInputMethod` is called for each such key; an empty one does nothing.
    explicit InputMethodKeyFilter(std::function<void()> disableInputMethod, QObject* parent = nullptr);

    // Whether a key-down message with this virtual-key code or scan-code byte
    // switches the input method off: virtual keys 0x15 (kana, hangul), 0x19
    // (kanji, hanja), 0xE5 (processed by the input method); scan codes 0x70, 0xF3.
    static bool closesInputMethod(std::uint32_t virtualKey, std::uint8_t scanCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> _disableInputMethod;
};

}  // namespace host
