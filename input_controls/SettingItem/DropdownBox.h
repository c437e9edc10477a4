#pragma once

#include <QComboBox>

namespace inputs {

// A combo box that can be locked: a locked box shows its value but opens no
// list and ignores the wheel and the keyboard.
class DropdownBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void setLocked(bool locked) { _locked = locked; }
    bool isLocked() const { return _locked; }

    void showPopup() override {
        if (!_locked) QComboBox::showPopup();
    }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool _locked = false;
};

}  // namespace inputs
