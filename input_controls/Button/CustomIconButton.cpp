/*
 * Paints and sizes a button made of a tinted icon with an optional label, badge and overlay. One
 * options value drives everything: setOptions stores it, derives the enabled state, fixed size and
 * visibility from it, and asks for a repaint. The size calculation and paintEvent share the same
 * icon extent, label font and content size, so a change to the spacing in one has to be matched in
 * the other. Hover is the only state kept beside the options and the base class.
 */
#include "Button/CustomIconButton.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "Button/DelayedToolTip.h"
#include "Dialog/LibraryStyle.h"

namespace inputs {

namespace {

constexpr int kDefaultSide = 48;
constexpr int kDefaultIcon = 24;
constexpr int kPadding = 8;
constexpr int kGap = 4;

// Goes clockwise from the top left, rounding each corner with a quadratic curve whose control
// point is the corner itself. A radius of 0 leaves that corner square; the two radii along a side
// have to fit its length together.
QPainterPath roundedPath(const QRectF& r, const CornerRadii& c) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(r.left() + c.topLeft, r.top());
    path.lineTo(r.right() - c.topRight, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + c.topRight));
    path.lineTo(r.right(), r.bottom() - c.bottomRight);
    path.quadTo(r.bottomRight(), QPointF(r.right() - c.bottomRight, r.bottom()));
    path.lineTo(r.left() + c.bottomLeft, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - c.bottomLeft));
    path.lineTo(r.left(), r.top() + c.topLeft);
    path.quadTo(r.topLeft(), QPointF(r.left() + c.topLeft, r.top()));
    path.closeSubpath();
    return path;
}

// Recolours an icon to one flat colour: SourceIn keeps the pixmap's alpha and replaces its
// colours, so only the icon's shape matters. A null pixmap is returned before a painter is opened
// on it, and the caller skips drawing it.
QPixmap tinted(const QIcon& icon, int extent, const QColor& colour, qreal ratio) {
    QPixmap pixmap = icon.pixmap(QSize(extent, extent), ratio);
    if (pixmap.isNull()) return pixmap;
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    return pixmap;
}

}  // namespace

CustomIconButton::CustomIconButton(CustomIconButtonOptions options, QWidget* parent) : QAbstractButton(parent) {
    new DelayedToolTip(this, 1000);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: the action may rebuild this button (and so replace itself) while it runs.
        const auto pressed = _o.onPressed;
        if (pressed) pressed();
    });
    setOptions(std::move(options));
}

// Replaces all options at once. They are stored first because sizeHint, called below, reads them.
// Without a key the object name from earlier options stays.
void CustomIconButton::setOptions(CustomIconButtonOptions options) {
    _o = std::move(options);
    if (_o.key) setObjectName(*_o.key);
    setToolTip(_o.tooltip);
    // A button without an action is disabled, which also greys its icon and label and turns off
    // the hover and press shading.
    setEnabled(static_cast<bool>(_o.onPressed));
    setText(_o.label.value_or(QString()));
    setFixedSize(sizeHint());
    setVisible(_o.isVisible);
    update();
}

int CustomIconButton::iconExtent() const { return _o.iconSize.value_or(kDefaultIcon); }

QFont CustomIconButton::labelFont() const {
    QFont f = font();
    if (_o.labelDirection == LabelDirection::right) {
        f.setPixelSize(14);  // medium label
        f.setWeight(QFont::Medium);
    } else {
        f.setPixelSize(11);  // small label
        f.setWeight(QFont::Medium);
    }
    return f;
}

// Size of icon and label with their spacing. With a 24 icon and a label 60 wide on the right, the
// width is 8 + 24 + 4 + 60 + 8 = 104; with the label below and a text height of 14, the height is
// 4 + 24 + 2 + 14 + 4 = 48.
QSize CustomIconButton::contentSize() const {
    const int icon = iconExtent();
    if (!_o.label) return {icon, icon};
    const QFontMetrics metrics(labelFont());
    const int textWidth = metrics.horizontalAdvance(*_o.label);
    if (_o.labelDirection == LabelDirection::right) {
        return {kPadding + icon + kGap + textWidth + kPadding, std::max(icon, metrics.height())};
    }
    return {std::max(icon, textWidth), kGap + icon + 2 + metrics.height() + kGap};
}

// A given width or height wins, rounded to whole pixels. Otherwise a label on the right sets only
// the width and one at the bottom only the height; the other side stays at the default 48.
QSize CustomIconButton::sizeHint() const {
    const QSize content = contentSize();
    const bool right = _o.label && _o.labelDirection == LabelDirection::right;
    const bool below = _o.label && _o.labelDirection == LabelDirection::bottom;
    const int w = _o.width ? static_cast<int>(std::lround(*_o.width)) : (right ? content.width() : kDefaultSide);
    const int h = _o.height ? static_cast<int>(std::lround(*_o.height)) : (below ? content.height() : kDefaultSide);
    return {w, h};
}

// Disabled is tested first, so a selected button that is disabled still shows a grey icon.
QColor CustomIconButton::iconColor() const {
    if (!isEnabled()) return LibraryStyle::grey400();
    if (_o.isSelected) return LibraryStyle::primary();
    return LibraryStyle::grey800();
}

// Places the badge 4 from the top and 4 from the right end of a reference width. A badge of 8 on
// the default 48 starts at x = 48 - 4 - 8 = 36; beside a right-hand label in a button of height
// 40, it starts at 28.
QRectF CustomIconButton::badgeRect() const {
    if (!_o.badgeColor) return {};
    // Beside a label the badge keeps to the icon's square at the left end.
    double reference = kDefaultSide;
    if (_o.label && _o.labelDirection == LabelDirection::right) {
        reference = _o.height.value_or(kDefaultSide);
    } else if (_o.width) {
        reference = *_o.width;
    }
    return {reference - 4 - _o.badgeSize, 4, _o.badgeSize, _o.badgeSize};
}

// Layers go from back to front: selection fill, hover or press shade, icon, overlay, label, badge,
// focus ring.
void CustomIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const QPainterPath shape = roundedPath(box, _o.borderRadius.value_or(CornerRadii{}));
    if (_o.isSelected) painter.fillPath(shape, LibraryStyle::primarySoft());
    if (isEnabled() && (isDown() || _hovered)) painter.fillPath(shape, QColor(0, 0, 0, isDown() ? 30 : 14));

    const QColor colour = iconColor();
    const int icon = iconExtent();
    const QPixmap pixmap = tinted(_o.icon, icon, colour, devicePixelRatioF());
    QRectF iconRect;
    QRectF textRect;
    if (!_o.label) {
        iconRect = QRectF(box.center().x() - icon / 2.0, box.center().y() - icon / 2.0, icon, icon);
    } else if (_o.labelDirection == LabelDirection::right) {
        // A given width puts the icon at the left end and leaves the rest to the label, which
        // wraps when it is longer; otherwise the button is as wide as its content.
        const QSize content = contentSize();
        const double left = _o.width ? box.left() + kPadding : box.center().x() - content.width() / 2.0 + kPadding;
        iconRect = QRectF(left, box.center().y() - icon / 2.0, icon, icon);
        // Without a given width the text may run into the right padding. For the 104 wide example
        // the text starts at 36 and has 68 for its 60, so rounding in the measured width does not
        // cut it.
        const double textRight = _o.width ? box.right() - kPadding : box.right();
        textRect = QRectF(iconRect.right() + kGap, box.top(), textRight - iconRect.right() - kGap, box.height());
    } else {
        const QFontMetrics metrics(labelFont());
        // Icon and text are centred as one block, without the outer gaps that contentSize adds.
        // With 24 + 2 + 14 = 40 in a height of 48, the block starts at 4, which is that gap.
        const double total = icon + 2 + metrics.height();
        const double top = box.center().y() - total / 2.0;
        iconRect = QRectF(box.center().x() - icon / 2.0, top, icon, icon);
        textRect = QRectF(box.left(), iconRect.bottom() + 2, box.width(), metrics.height());
    }
    if (!pixmap.isNull()) painter.drawPixmap(iconRect.topLeft(), pixmap);
    if (_o.overlay) {
        // Saving the painter keeps any pen, clip or transform set by the overlay from reaching the
        // label, badge and focus ring.
        painter.save();
        _o.overlay(painter, iconRect);
        painter.restore();
    }
    if (_o.label) {
        painter.setFont(labelFont());
        painter.setPen(isEnabled() ? (_o.isSelected ? LibraryStyle::primary() : LibraryStyle::text()) : LibraryStyle::grey400());
        const bool right = _o.labelDirection == LabelDirection::right;
        const Qt::Alignment align = right ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignHCenter | Qt::AlignTop;
        QString text = *_o.label;
        int flags = static_cast<int>(align);
        if (right && _o.width) {
            // Wrapped lines that would not fit the height give way to one shortened line.
            const QFontMetricsF metrics(labelFont());
            // Measures the label as if wrapped to the text width. In a height of 48, two lines of
            // 17 take 34 and stay wrapped, while three take 51 and the label is elided instead.
            const QRectF wrapped = metrics.boundingRect(textRect, flags | Qt::TextWordWrap, text);
            if (wrapped.height() <= textRect.height()) {
                flags |= Qt::TextWordWrap;
            } else {
                text = metrics.elidedText(text, Qt::ElideRight, textRect.width());
            }
        }
        painter.drawText(textRect, flags, text);
    }
    if (_o.badgeColor) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*_o.badgeColor);
        painter.drawEllipse(badgeRect());
    }
    // Where the keyboard is: a ring inside the button's own box, in the colour of the other
    // controls' focus marks, so the button neither grows nor moves with it.
    if (hasFocus()) {
        painter.setPen(QPen(LibraryStyle::primary(), 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the path, so insetting by 1 puts the ring's outer edge
        // on the box's edge instead of clipping half of it.
        painter.drawPath(roundedPath(box.adjusted(1, 1, -1, -1), _o.borderRadius.value_or(CornerRadii{})));
    }
}

// The flag is read by paintEvent, so each change of it needs its own repaint request.
void CustomIconButton::enterEvent(QEnterEvent* event) {
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CustomIconButton::leaveEvent(QEvent* event) {
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace inputs
