#pragma once

#include <QCheckBox>

namespace app {

// A check box drawn as a sliding switch: a rounded track, teal when on, with a
// white knob at the end that shows the state.
class RegionSwitchButton : public QCheckBox {
    Q_OBJECT
public:
    explicit RegionSwitchButton(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {46, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace app
