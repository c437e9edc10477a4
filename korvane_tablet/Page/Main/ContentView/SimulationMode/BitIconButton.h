#pragma once

#include <QPushButton>

namespace app {

class BorderedNumberIcon;

// A flat 38 x 38 button showing bit number b as a bordered icon in the bit's
// colour (digits only for 1 to 6).
class BitIconButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int buttonSize = 38;

    BitIconButton(int bit, bool showNumber, QWidget* parent = nullptr);

    int bit() const { return _bit; }
    BorderedNumberIcon* icon() const { return _icon; }

private:
    int _bit;
    BorderedNumberIcon* _icon;
};

}  // namespace app
