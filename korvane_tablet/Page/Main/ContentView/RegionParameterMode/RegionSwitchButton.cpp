/*
 * Paints a check box as a sliding switch whose colours and knob position follow its checked and
 * enabled states.
 */
#include "Page/Main/ContentView/RegionParameterMode/RegionSwitchButton.h"

#include <QPainter>

namespace app {

RegionSwitchButton::RegionSwitchButton(QWidget* parent) : QCheckBox(parent) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void RegionSwitchButton::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(3, 5, width() - 6, height() - 10);
    const bool on = isChecked();
    QColor trackColour = on ? QColor(0x80, 0xCB, 0xC4) : QColor(0xBD, 0xBD, 0xBD);
    QColor knobColour = on ? QColor(0x00, 0x89, 0x7B) : QColor(0xFA, 0xFA, 0xFA);
    // Only the colours change when disabled; the knob's side still shows the state.
    if (!isEnabled()) {
        trackColour = QColor(0xE0, 0xE0, 0xE0);
        knobColour = QColor(0xF5, 0xF5, 0xF5);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(trackColour);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // At 46 x 26 the knob is 22 wide and starts at x = 2 when off or 46 - 22 - 2 = 22 when on.
    const qreal d = height() - 4;
    const QRectF knob(on ? width() - d - 2 : 2, 2, d, d);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.setBrush(knobColour);
    p.drawEllipse(knob);
}

}  // namespace app
