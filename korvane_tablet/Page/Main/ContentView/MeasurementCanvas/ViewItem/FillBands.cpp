/*
 * Splits a fill into clipped bands of pixel rows. pixelDevice tells whether the painter's
 * coordinates match image pixels, rows groups the rows by their span counts, and drawInBand runs a
 * drawing callback clipped to one band.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/FillBands.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

namespace app {

FillBands::PixelDevice FillBands::pixelDevice(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || engine->type() != QPaintEngine::Raster || device->devType() != QInternal::Image) return {};
    const QTransform toPixels = painter.deviceTransform();
    const QTransform world = painter.worldTransform();
    // Equal linear parts leave a pure move as the difference. Moves of 110 and 100 give an offset
    // of 10; 10.5 would be refused, because band edges would then cut through pixels.
    const QPointF offset(toPixels.dx() - world.dx(), toPixels.dy() - world.dy());
    if (toPixels.m11() != world.m11() || toPixels.m12() != world.m12() || toPixels.m21() != world.m21() ||
        toPixels.m22() != world.m22() || !world.isAffine() || offset.x() != std::floor(offset.x()) ||
        offset.y() != std::floor(offset.y())) {
        return {};
    }
    return PixelDevice{static_cast<const QImage*>(device)->size(), offset.toPoint()};
}

std::vector<std::pair<int, int>> FillBands::rows(const std::vector<int>& spansPerRow) {
    long long total = 0;
    long long covered = 0;
    for (const int spans : spansPerRow) {
        total += spans;
        covered += spans > 0 ? 1 : 0;
    }
    std::vector<std::pair<int, int>> bands;
    // For 100 covered rows, 100 spans give 200 < 300 and no bands, while 150 spans give 300 and
    // are split.
    if (total <= kMostSpansPerBand || 2 * total < 3 * covered) return bands;
    const int count = static_cast<int>(spansPerRow.size());
    int y = 0;
    while (y < count) {
        while (y < count && spansPerRow[static_cast<std::size_t>(y)] <= 0) ++y;
        if (y == count) break;
        const int first = y;
        int spans = 0;
        // The first row is taken whatever it holds, so the loop always advances. Row counts 0, 50,
        // 20, 20, 100 give the bands [1, 3), [3, 4) and [4, 5).
        while (y < count && (y == first || spans + spansPerRow[static_cast<std::size_t>(y)] <= kMostSpansPerBand)) {
            spans += spansPerRow[static_cast<std::size_t>(y)];
            ++y;
        }
        bands.emplace_back(first, y);
    }
    return bands;
}

void FillBands::drawInBand(QPainter& painter, const QRect& clip, const std::function<void()>& draw) {
    if (clip.isNull()) {
        draw();
        return;
    }
    const QTransform world = painter.worldTransform();
    painter.save();
    // The clip is given without the transformation, so that is removed while the clip is set and
    // put back before drawing.
    painter.resetTransform();
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.setTransform(world);
    draw();
    painter.restore();
}

}  // namespace app
