#pragma once

#include <QAbstractButton>

namespace app {

// An on/off switch: a rounded track with a round thumb, checkable. Clicking or Space
// toggles it; `toggled` reports the new state.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {46, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace app
