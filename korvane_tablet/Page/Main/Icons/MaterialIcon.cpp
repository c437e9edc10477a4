#include "Page/Main/Icons/MaterialIcon.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QTextLayout>

#include <cstdio>

#include "Page/Main/Icons/MaterialIconEngine.h"

namespace app {

namespace MaterialIconDetail {

const QString& family() {
    static const QString loaded = [] {
        const QString preset = QStringLiteral("Material Icons");
        if (QFontDatabase::hasFamily(preset)) return preset;
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
        if (id < 0) return QString();
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return loaded;
}

}  // namespace MaterialIconDetail

bool MaterialIcon::isAvailable() { return !MaterialIconDetail::family().isEmpty(); }

QFont MaterialIcon::font(int pixelSize) {
    QFont f(MaterialIconDetail::family());
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QIcon MaterialIcon::icon(char16_t glyph, const QColor& color) {
    QIcon result;
    if (!isAvailable()) return result;
    const QString text(QChar(static_cast<ushort>(glyph)));
    for (const int size : {12, 16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font(size));
        painter.setPen(color);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
        painter.end();
        result.addPixmap(pixmap, QIcon::Normal);
        // The disabled look: the same glyph, faded.
        QPixmap faded(size, size);
        faded.fill(Qt::transparent);
        QPainter fader(&faded);
        fader.setOpacity(0.38);
        fader.drawPixmap(0, 0, pixmap);
        fader.end();
        result.addPixmap(faded, QIcon::Disabled);
    }
    return result;
}

bool MaterialIcon::hasGlyph(const QString& name) {
    if (!isAvailable() || name.isEmpty()) return false;
    QTextLayout layout(name, font(24));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 && runs.first().glyphIndexes().size() == 1 && runs.first().glyphIndexes().first() != 0;
}

QIcon MaterialIcon::icon(const QString& name, bool mirrored) {
    if (!hasGlyph(name)) {
        std::printf("MaterialIcon: no glyph for \"%s\"\n", qPrintable(name));
        return QIcon();
    }
    return QIcon(new MaterialIconEngine(name, mirrored));
}

QIcon MaterialIcon::blank() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

}  // namespace app
