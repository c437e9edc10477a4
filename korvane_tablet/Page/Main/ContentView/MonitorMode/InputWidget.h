#pragma once

#include <QWidget>

class QLabel;

namespace app {

class InputIcons;

// "Area Input:" with the area number (two digits at least) and one icon per area
// input; hidden on sensors without area inputs.
class InputWidget : public QWidget {
    Q_OBJECT
public:
    explicit InputWidget(double iconSize, QWidget* parent = nullptr);

    void showInputs(int areaNumber, int maxInputs);
    // The area number as shown: decimal, padded on the left with "0" to 2 digits.
    static QString areaNumberText(int areaNumber);

    QLabel* label() const { return _label; }
    InputIcons* icons() const { return _icons; }

private:
    QLabel* _label;
    InputIcons* _icons;
};

}  // namespace app
