// The part of a widget a drawing may colour, as a new scan's repaint takes it: every pixel the
// drawing colours lies inside it, whatever the shape, the pen and the view's transformation.
#include <cmath>
#include <numbers>

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <gtest/gtest.h>

#include "Painter/Element/RepaintCover.h"

using namespace canvas;

namespace repaint_cover_test {

// The tests fill their images with this and count any other value as drawn. It carries an alpha of
// 0xFF, as pixels of Format_RGB32 do, so the raw values compare directly.
constexpr QRgb kBlank = 0xFFFFFFFF;

// A jagged closed trace about `centre`: a wave on a circle, with spikes to the centre or without.
QPolygonF trace(QPointF centre, double radius, int points, double wave, bool spikes) {
    QPolygonF polygon;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * std::numbers::pi * i / points;
        // The radius stays within radius * (1 ± 1.3 * wave). For radius 110 and wave 0.25 that is
        // at most 145.75, which keeps the unzoomed outline inside a height of 300 when centred at
        // 150.
        double r = radius * (1 + wave * std::sin(a * 9) + 0.3 * wave * std::sin(a * 131));
        // Every 97th point, the first included, drops to the centre, which makes needle-thin
        // notches that a cover built from a few coarse boxes could easily miss.
        if (spikes && i % 97 == 0) r = 0;
        polygon << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    // The first point is not repeated at the end. drawPolygon closes the shape by itself, but a
    // polyline needs the point appended.
    return polygon;
}

// Pixels coloured outside the region.
int outside(const QImage& image, const QRegion& region) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Reads whole 32-bit pixels, so the image must have a 32-bit format.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The cheap colour test comes first, so the region is searched only for pixels that
            // were drawn.
            if (line[x] != kBlank && !region.contains(QPoint(x, y))) ++count;
        }
    }
    return count;
}

struct View {
    const char* name;
    QTransform toWidget;
};

// The zoomed views show small windows of the trace: at 8 times, x 175 to 225 and y 112.5 to 150;
// at 100 times, x 198 to 202 and y 145 to 148. Most of the outline then lies far outside the
// widget. The last view turns about the trace's own centre, so slanted edges are covered too.
const View kViews[] = {
    {"as is", QTransform()},
    {"zoomed 8 times", QTransform(8, 0, 0, 8, -1400, -900)},
    {"zoomed 100 times", QTransform(100, 0, 0, 100, -19800, -14500)},
    {"rotated", QTransform().translate(200, 150).rotate(33).translate(-200, -150)},
};

}  // namespace repaint_cover_test

using namespace repaint_cover_test;

TEST(CanvasRepaintCover, HoldsEveryPixelOfAFilledOutline) {
    const QSize size(400, 300);
    for (const View& view : kViews) {
        // Unsmoothed without an edge, and with a smoothed edge a pixel wide (as a fan is drawn).
        for (const int edge : {-1, 1}) {
            // The margin is in widget pixels: 2 for a bare fill and 3 for the one-pixel edge,
            // leaving room for rounding, smoothing and the stroke's reach beyond the outline.
            const double margin = edge < 0 ? 2 : edge + 2;
            SCOPED_TRACE(testing::Message() << view.name << ", edge " << edge);
            const QPolygonF outline = trace(QPointF(200, 150), 110, 2880, 0.25, true);
            QImage image(size, QImage::Format_RGB32);
            image.fill(kBlank);
            {
                QPainter painter(&image);
                painter.setTransform(view.toWidget);
                painter.setBrush(QColor(0, 120, 0, 120));
                if (edge < 0) {
                    painter.setPen(Qt::NoPen);
                } else {
                    QPen pen(Qt::darkGreen, edge, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                    // A cosmetic pen keeps its width in device pixels under any transformation.
                    // Otherwise the edge would be 100 px wide in the strongest zoom and the fixed
                    // margin would not hold.
                    pen.setCosmetic(true);
                    painter.setPen(pen);
                    painter.setRenderHint(QPainter::Antialiasing, true);
                }
                painter.drawPolygon(outline, Qt::WindingFill);
            }
            RepaintCover cover(size);
            cover.addFill(outline, view.toWidget, margin);
            ASSERT_TRUE(cover.valid());
            const QRegion region = cover.region();
            EXPECT_EQ(outside(image, region), 0);
            // The bounding box may equal the widget's 120000 pixels but not exceed them, hence the
            // + 1. The products are taken in 64 bits.
            EXPECT_LT(static_cast<long long>(region.boundingRect().width()) * region.boundingRect().height(),
                      static_cast<long long>(size.width()) * size.height() + 1);
        }
    }
}

TEST(CanvasRepaintCover, HoldsEveryPixelOfAStrokeAndKeepsAwayFromItsInside) {
    const QSize size(400, 300);
    for (const View& view : kViews) {
        for (const int width : {0, 1, 3}) {
            SCOPED_TRACE(testing::Message() << view.name << ", pen width " << width);
            QPolygonF line = trace(QPointF(200, 150), 120, 1440, 0.2, false);
            // drawPolyline does not join the last point to the first, so the start is added again.
            // The cover receives the same closed line as the painter.
            line << line.front();
            QImage image(size, QImage::Format_RGB32);
            image.fill(kBlank);
            {
                QPainter painter(&image);
                painter.setTransform(view.toWidget);
                QPen pen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
                pen.setCosmetic(true);
                painter.setPen(pen);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.drawPolyline(line);
            }
            RepaintCover cover(size);
            // Qt draws a cosmetic pen of width 0 one pixel wide, so widths 0, 1 and 3 get margins
            // of 3, 3 and 5.
            cover.addPolyline(line, view.toWidget, std::max(1, width) + 2);
            ASSERT_TRUE(cover.valid());
            const QRegion region = cover.region();
            EXPECT_EQ(outside(image, region), 0);
            // The wave takes at most 26 percent off the radius of 120, so the ring stays at least
            // 88 px from its centre. A cover that took the line's whole bounding box would hold
            // the middle and fail here.
            if (view.toWidget.isIdentity()) {
                EXPECT_FALSE(region.contains(QPoint(200, 150))) << "the middle of a ring is not taken";
            }
        }
    }
}

TEST(CanvasRepaintCover, BoxesPointsAndWhatTheWidgetDoesNotShow) {
    RepaintCover cover(QSize(200, 100));
    // Fractional edges must widen to whole pixels: 10.2 to 12.7 and 20.5 to 22.1 touch columns 10
    // to 12 and rows 20 to 22, whose corners are checked below.
    cover.addBox(10.2, 20.5, 12.7, 22.1);
    cover.addBox(-50, -50, -10, -10);   // above and left of the widget
    cover.addBox(150, 120, 180, 140);   // below it
    QPolygonF single;
    single << QPointF(100, 50);
    // A single point still covers its margin: 2 px about (100, 50) reaches from (98, 48) to (102,
    // 52).
    cover.addPolyline(single, QTransform(), 2);
    const QRegion region = cover.region();
    for (const QPoint p : {QPoint(10, 20), QPoint(12, 22), QPoint(98, 48), QPoint(102, 52)}) {
        EXPECT_TRUE(region.contains(p)) << p.x() << "," << p.y();
    }
    EXPECT_TRUE((region - QRegion(0, 0, 200, 100)).isEmpty()) << "nothing beyond the widget";
    // The box below the widget shares this column, so it must be dropped and not pushed up to the
    // bottom edge.
    EXPECT_FALSE(region.contains(QPoint(150, 90)));

    RepaintCover broken(QSize(200, 100));
    QPolygonF withNaN;
    withNaN << QPointF(10, 10) << QPointF(std::nan(""), 20) << QPointF(30, 30);
    broken.addFill(withNaN, QTransform(), 1);
    // Callers have to ask valid() before using the region, because a cover that cannot be computed
    // is reported here and nowhere else in this test.
    EXPECT_FALSE(broken.valid()) << "a point that is no number leaves the part unknown";
    RepaintCover huge(QSize(200, 100));
    QPolygonF far;
    // Large but finite coordinates stay valid. They are far beyond the range of int, so they have
    // to be limited to the widget before any conversion to whole pixels.
    far << QPointF(-1e12, -1e12) << QPointF(1e12, 5) << QPointF(3, 1e12);
    huge.addFill(far, QTransform(), 1);
    EXPECT_TRUE(huge.valid());
    EXPECT_TRUE((huge.region() - QRegion(0, 0, 200, 100)).isEmpty());
}
