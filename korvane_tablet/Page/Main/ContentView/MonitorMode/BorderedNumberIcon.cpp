/*
 * Paints a bordered square icon with an optional digit. The setters store the state and ask for a
 * repaint only on a real change, and paintEvent passes that state to the static paint, which needs
 * no widget and so can draw into another painter's rectangle.
 */
#include "Page/Main/ContentView/MonitorMode/BorderedNumberIcon.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "Page/Main/ContentView/MonitorMode/DetectIOColors.h"

namespace app {

BorderedNumberIcon::BorderedNumberIcon(double size, QWidget* parent)
    : QWidget(parent), _size(size), _fill(DetectIOColors::off()) {
    const int side = static_cast<int>(std::lround(size));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
}

void BorderedNumberIcon::setNumber(std::optional<int> number) {
    if (_number == number) return;
    _number = number;
    update();
}

void BorderedNumberIcon::setFillColor(const QColor& color) {
    if (_fill == color) return;
    _fill = color;
    update();
}

QSize BorderedNumberIcon::sizeHint() const {
    const int side = static_cast<int>(std::lround(_size));
    return {side, side};
}

void BorderedNumberIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The half pixel inset keeps the antialiased outer edge inside the widget.
    paint(painter, QRectF(0.5, 0.5, width() - 1.0, height() - 1.0), _fill, _number);
}

void BorderedNumberIcon::paint(QPainter& painter, const QRectF& outer, const QColor& fill, std::optional<int> number) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = outer.width() * 0.18;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(outer, radius, radius);

    // One pixel less on each side leaves the black square visible as a border.
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    QPainterPath square;
    square.setFillRule(Qt::WindingFill);
    square.addRoundedRect(inner, radius * 0.9, radius * 0.9);
    if (number && *number >= 1 && *number <= 6) {
        // The digit is cut out of the coloured square, so the black one shows through.
        QFont font = painter.font();
        font.setBold(true);
        // An inner height of 35 gives a 23 pixel font; tiny icons stop at 6.
        font.setPixelSize(std::max(6, static_cast<int>(inner.height() * 0.68)));
        const QString digit = QString::number(*number);
        const QFontMetricsF metrics(font);
        const QRectF box = metrics.tightBoundingRect(digit);
        // The text origin lies on the baseline, so the offsets of the tight box are taken off to
        // centre the ink. With a centre y of 19 and a box 16 high whose top is -16, the origin is
        // 19 - 8 + 16 = 27 and the digit spans 11 to 27.
        const QPointF origin(inner.center().x() - box.width() / 2 - box.left(),
                             inner.center().y() - box.height() / 2 - box.top());
        QPainterPath glyph;
        glyph.setFillRule(Qt::WindingFill);
        glyph.addText(origin, font, digit);
        square = square.subtracted(glyph);
    }
    painter.setBrush(fill);
    painter.drawPath(square);
    painter.restore();
}

}  // namespace app
