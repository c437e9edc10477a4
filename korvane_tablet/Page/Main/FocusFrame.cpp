/*
 * Strokes an unfilled rectangle along the widget's own edges, so the content beneath stays
 * visible.
 */
#include "Page/Main/FocusFrame.h"

#include <QPainter>

#include "Page/Main/WidgetStyle.h"

namespace app {

FocusFrame::FocusFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(WidgetStyle::focusColor(), WidgetStyle::focusFrameWidth));
    painter.setBrush(Qt::NoBrush);
    // The stroke is centred on its path; the inset leaves room for its outer half.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

}  // namespace app
