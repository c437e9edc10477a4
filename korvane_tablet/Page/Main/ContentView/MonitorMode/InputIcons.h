#pragma once

#include <vector>

#include <QWidget>

namespace app {

class BorderedNumberIcon;

// One numbered icon per area input, input `count` at the left and input 1 at the
// right end; input k is on when bit k-1 of the value is set.
class InputIcons : public QWidget {
    Q_OBJECT
public:
    explicit InputIcons(double iconSize, QWidget* parent = nullptr);

    void showValue(int value, int count);
    // Input k's icon (k from 1), null when not shown.
    BorderedNumberIcon* icon(int k) const;

private:
    double _iconSize;
    std::vector<BorderedNumberIcon*> _icons;  // [k - 1]
};

}  // namespace app
