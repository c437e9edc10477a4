/*
 * Paints a switch by hand on top of QAbstractButton, which supplies the checked state, the clicks
 * and the toggled signal. The painting only reads the checked, enabled and focus states.
 */
#include "Page/Main/Dialog/ToggleSwitch.h"

#include <QPainter>

#include "Dialog/LibraryStyle.h"

namespace app {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QColor accent = inputs::LibraryStyle::primary();
    QColor track = on ? QColor(accent.red(), accent.green(), accent.blue(), 110) : QColor(0xFFBDBDBDu);
    QColor thumb = on ? accent : QColor(0xFFFAFAFAu);
    // Comes after the on/off colours to override them; the thumb keeps two greys, so a disabled
    // switch still shows its state.
    if (!isEnabled()) {
        track = QColor(0xFFE0E0E0u);
        thumb = on ? QColor(0xFF9E9E9Eu) : QColor(0xFFEEEEEEu);
    }
    const QRectF trackRect(4, height() / 2.0 - 7, width() - 8, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(trackRect, 7, 7);
    const qreal d = 20;
    // At the fixed width of 46 the thumb starts at x = 25 when on and 1 when off. Its shadow is
    // drawn first, one pixel lower, so the thumb covers most of it.
    const qreal x = on ? width() - d - 1 : 1;
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(QRectF(x, height() / 2.0 - d / 2 + 1, d, d));
    painter.setBrush(thumb);
    painter.drawEllipse(QRectF(x, height() / 2.0 - d / 2, d, d));
    if (hasFocus()) {
        painter.setBrush(QColor(accent.red(), accent.green(), accent.blue(), 40));
        painter.drawEllipse(QRectF(x - 3, height() / 2.0 - d / 2 - 3, d + 6, d + 6));
    }
}

}  // namespace app
