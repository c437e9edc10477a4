/*
 * Draws a rotating arc whose position and length both follow one counter, _phase. A 16 ms timer
 * advances it, and runs only from showing to hiding, so a hidden indicator causes no repaints.
 */
#include "Dialog/Extension/CircularProgressIndicator.h"

#include <QPainter>

#include "Dialog/LibraryStyle.h"

namespace inputs {

CircularProgressIndicator::CircularProgressIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    _timer.setInterval(16);
    connect(&_timer, &QTimer::timeout, this, [this] {
        _phase = (_phase + 1) % 120;
        update();
    });
}

void CircularProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int stroke = 4;
    // The pen is centred on the arc's line, so without an inset its outer half would be clipped.
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    painter.setPen(QPen(LibraryStyle::primary(), stroke, Qt::SolidLine, Qt::RoundCap));
    // The arc turns once per 120 ticks and its length breathes between 60 and 280 degrees.
    const int start = -_phase * 3 * 16;
    // drawArc takes sixteenths of a degree, and negative angles run clockwise. At phase 30 the arc
    // starts at -90 degrees and spans 60 + 30 * 11 / 3 = 170.
    const int breathe = _phase < 60 ? _phase : 120 - _phase;
    const int span = (60 + breathe * 11 / 3) * 16;
    painter.drawArc(box, start, span);
}

void CircularProgressIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _timer.start();
}

void CircularProgressIndicator::hideEvent(QHideEvent* event) {
    _timer.stop();
    QWidget::hideEvent(event);
}

}  // namespace inputs
