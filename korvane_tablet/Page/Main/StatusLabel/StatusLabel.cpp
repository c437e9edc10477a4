/*
 * Shows a small mark beside a text, both in one colour. A call to set() records the colour and
 * icon name for the getters, has markPixmap draw a new picture only when the mark, icon, colour or
 * pixel ratio differs from the last one drawn, and then updates the text, its width and its
 * palette. The constructor builds the row layout that setSideSpace() later adjusts.
 */
#include "Page/Main/StatusLabel/StatusLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "Page/Main/Icons/MaterialIcon.h"

namespace app {

namespace status_label_detail {

constexpr int kMarkSize = 16;

QPixmap markPixmap(StatusLabel::Mark mark, const QString& iconName, const QColor& colour, qreal ratio) {
    // The pixmap is sized in device pixels: a ratio of 1.5 gives 24 x 24. With the ratio set on
    // it, the painting below still works in 16 x 16 logical units.
    QPixmap pixmap(QSize(kMarkSize, kMarkSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (mark == StatusLabel::Mark::dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(3, 3, kMarkSize - 6, kMarkSize - 6));
    } else {
        MaterialIcon::icon(iconName).paint(&painter, QRect(0, 0, kMarkSize, kMarkSize));
        // SourceIn keeps the alpha already painted and replaces its colour, so the fill tints the
        // icon's shape. The default mode would fill the whole square.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRect(0, 0, kMarkSize, kMarkSize), colour);
    }
    return pixmap;
}

}  // namespace status_label_detail

StatusLabel::StatusLabel(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    _mark = new QLabel(this);
    _mark->setFixedSize(status_label_detail::kMarkSize, status_label_detail::kMarkSize);
    _text = new QLabel(this);
    row->addWidget(_mark, 0, Qt::AlignVCenter);
    row->addWidget(_text, 0, Qt::AlignVCenter);
}

void StatusLabel::set(Mark mark, const QString& iconName, const QString& text, const QColor& colour) {
    _colour = colour;
    _iconName = mark == Mark::icon ? iconName : QString();
    _mark->setVisible(mark != Mark::none);
    if (mark != Mark::none) {
        // The ratio takes part in the comparison, so a set() after a move to a screen with another
        // scale redraws the mark. Hiding the mark leaves _drawn alone, because the label still
        // holds that picture and can show it again.
        const Drawn wanted{mark, mark == Mark::icon ? iconName : QString(), colour, devicePixelRatioF()};
        if (wanted != _drawn) {
            _mark->setPixmap(status_label_detail::markPixmap(mark, iconName, colour, wanted.ratio));
            _drawn = wanted;
        }
    }
    _text->setVisible(!text.isEmpty());
    _text->setText(text);
    // The row keeps the width a shorter earlier text had unless the label insists on
    // the new one; a product name set while the bar waits to be shown was cut otherwise.
    _text->setMinimumWidth(text.isEmpty() ? 0 : _text->fontMetrics().horizontalAdvance(text) + 2);
    _text->updateGeometry();
    if (parentWidget() && parentWidget()->layout()) parentWidget()->layout()->invalidate();
    QPalette palette = _text->palette();
    palette.setColor(QPalette::WindowText, colour);
    _text->setPalette(palette);
}

void StatusLabel::setSideSpace(int left, int right) { layout()->setContentsMargins(left, 0, right, 0); }

QString StatusLabel::text() const { return _text->text(); }

}  // namespace app
