/*
 * Renders a font glyph into pixmaps of several sizes and bundles them in one icon, with a grey set
 * for the disabled state.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferenceIcons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace app {

namespace {

QPixmap referenceIconPixmap(char16_t code, const QColor& color, int size) {
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined content, so it must be cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The font must be available to the application under this family name, or Qt substitutes
    // another.
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(size);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(QChar(code)));
    return pixmap;
}

}  // namespace

QIcon ReferenceIcons::glyph(char16_t code, const QColor& color) {
    QIcon icon;
    for (int size : {24, 48, 96}) {
        icon.addPixmap(referenceIconPixmap(code, color, size), QIcon::Normal);
        icon.addPixmap(referenceIconPixmap(code, QColor(0xFFBDBDBDu), size), QIcon::Disabled);
    }
    return icon;
}

}  // namespace app
