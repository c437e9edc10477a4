#include "Page/Main/Icons/MaterialIcon.h"

#include <QFontDatabase>
#include <QHash>
#include <QPair>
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
    // Menus are rebuilt whenever what they offer changes, with the same glyphs and colours:
    // each is drawn once (icons are made on the interface thread only; a QIcon is shared).
    // Kept for the life of the process: no pixmap outlives the application object at exit.
    static auto* const made = new QHash<QPair<char16_t, QRgb>, QIcon>();
    const QPair<char16_t, QRgb> key(glyph, color.rgba());
    if (const auto it = made->constFind(key); it != made->constEnd()) return it.value();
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
    made->insert(key, result);
    return result;
}

bool MaterialIcon::hasGlyph(const QString& name) {
    if (!isAvailable() || name.isEmpty()) return false;
    // Shaping a name is costly and menus and bars ask for the same names on every rebuild;
    // icons are made on the interface thread only.
    static QHash<QString, bool> known;
    if (const auto it = known.constFind(name); it != known.constEnd()) return it.value();
    QTextLayout layout(name, font(24));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const bool found =
        runs.size() == 1 && runs.first().glyphIndexes().size() == 1 && runs.first().glyphIndexes().first() != 0;
    known.insert(name, found);
    return found;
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
