#include "Page/Main/Icons/MaterialIcon.h"

#include <QFontDatabase>

#include <algorithm>
#include <cstdio>
#include <QTextLayout>

#include "Page/Main/Icons/MaterialIconEngine.h"

namespace app {

namespace material_icon_detail {

const QString& family() {
    static const QString loaded = [] {
        const QString file = QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
        const int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) return families.first();
        }
        if (QFontDatabase::families().contains(QStringLiteral("Material Icons"))) return QStringLiteral("Material Icons");
        std::printf("MaterialIcon: icon font not found at %s\n", qPrintable(file));
        return QString();
    }();
    return loaded;
}

}  // namespace material_icon_detail

QFont MaterialIcon::font(int pixelSize) {
    QFont font(material_icon_detail::family());
    font.setPixelSize(std::max(1, pixelSize));
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

bool MaterialIcon::hasGlyph(const QString& name) {
    if (material_icon_detail::family().isEmpty() || name.isEmpty()) return false;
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

}  // namespace app
