/*
 * Turns an icon name into a picture by laying the name out as text in the icon font, whose
 * ligature replaces the letters with one glyph. Pixmap requests go through `scaledPixmap`, which
 * looks in the application-wide pixmap cache and calls `paint` only on a miss. Direct painting
 * skips the cache.
 */
#include "Page/Main/Icons/MaterialIconEngine.h"

#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <QTextLayout>

#include "Page/Main/Icons/MaterialIcon.h"

namespace app {

MaterialIconEngine::MaterialIconEngine(QString name, bool mirrored) : _name(std::move(name)), _mirrored(mirrored) {}

void MaterialIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
    // The shorter side sets the font size, so a 48x24 rectangle gets a 24 pixel glyph.
    const int extent = std::min(rect.width(), rect.height());
    if (extent <= 0) return;
    QTextLayout layout(_name, MaterialIcon::font(extent));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty()) return;
    const QRectF bounds = runs.first().boundingRect();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    QColor colour(Qt::black);
    // 97 of 255 is about 0.38, the same fade `MaterialIcon` gives its disabled pixmaps.
    if (mode == QIcon::Disabled) colour.setAlpha(97);
    painter->setPen(colour);
    const QPointF centre = QRectF(rect).center();
    painter->translate(centre);
    // The origin is already at the centre here, so the flip turns the glyph in place.
    if (_mirrored) painter->scale(-1, 1);
    // The glyph box of the font is the em square: centre the line's box, not the ink.
    const QPointF origin(-line.naturalTextWidth() / 2.0, -line.height() / 2.0);
    Q_UNUSED(bounds);
    for (const QGlyphRun& run : runs) painter->drawGlyphRun(origin, run);
    painter->restore();
}

QPixmap MaterialIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap MaterialIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) {
    // A 24x24 request at scale 1.5 is drawn on 36x36 pixels.
    const QSize device = (QSizeF(size) * scale).toSize();
    // Bars and menus are rebuilt often with the same icons: a glyph is drawn once per look.
    const QString key = QStringLiteral("ko-material:%1:%2:%3x%4:%5:%6")
                            .arg(_name)
                            .arg(_mirrored ? 1 : 0)
                            .arg(device.width())
                            .arg(device.height())
                            .arg(static_cast<int>(mode))
                            .arg(scale);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    pixmap = QPixmap(device);
    pixmap.fill(Qt::transparent);
    {
        // The painter has to end before the pixmap is changed and cached, hence the block. The
        // ratio is set afterwards, so `paint` works in plain device pixels.
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), device), mode, state);
    }
    pixmap.setDevicePixelRatio(scale);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIconEngine* MaterialIconEngine::clone() const { return new MaterialIconEngine(_name, _mirrored); }

}  // namespace app
