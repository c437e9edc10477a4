/*
 * Draws the edit-state mark of a row inside a square of fixed size. The constructor stores the
 * status and fixes the size, setStatus replaces the status and schedules a repaint, and paintEvent
 * picks the shape from the stored status whenever Qt asks for a redraw.
 */
#include "SettingItem/InputStatusIndicator.h"

#include <QPainter>

#include "Dialog/LibraryStyle.h"

namespace inputs {

InputStatusIndicator::InputStatusIndicator(InputStatus status, QWidget* parent) : QWidget(parent), _status(status) {
    setFixedSize(sizeHint());
}

void InputStatusIndicator::setStatus(InputStatus status) {
    // An unchanged status returns early, so repeated calls cause no repaint.
    if (_status == status) return;
    _status = status;
    update();
}

void InputStatusIndicator::paintEvent(QPaintEvent*) {
    if (_status == InputStatus::normal) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(Qt::NoPen);
    if (_status == InputStatus::edited) {
        painter.setBrush(LibraryStyle::edited());
        // Radius 5 gives a 10 px dot, which leaves a 2 px gap on each side of the 14 px square.
        painter.drawEllipse(centre, 5, 5);
        return;
    }
    // Error: a red disc with a white exclamation mark, 14 px.
    painter.setBrush(LibraryStyle::error());
    painter.drawEllipse(centre, 7, 7);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(centre.x(), centre.y() - 3.5), QPointF(centre.x(), centre.y() + 0.5));
    painter.drawPoint(QPointF(centre.x(), centre.y() + 3.5));
}

}  // namespace inputs
