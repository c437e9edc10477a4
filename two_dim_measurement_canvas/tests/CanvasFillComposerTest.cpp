// Fills composed with the kept layers under the scans must leave the very pixels the raster
// engine leaves when it paints the same drawings itself: the runs of an unsmoothed fill (edges
// on pixel centres and beside them, outlines that cross themselves, mirrored and turned views),
// the colour a translucent fill blends to, and whole frames of fills and outlines in order.
#include <cmath>
#include <numbers>
#include <random>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <gtest/gtest.h>

#include "Painter/Element/FillComposer.h"
#include "Painter/Element/FillSpans.h"

using namespace canvas;

namespace fill_composer_test {

// The pixels the engine colours with an unsmoothed fill of the polygon, under `toDevice`,
// clipped to `clip` (none: the whole image).
std::vector<bool> engineFill(const QPolygonF& polygon, const QTransform& toDevice, Qt::FillRule rule, QSize size,
                             QRect clip = QRect()) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    if (!clip.isNull()) painter.setClipRect(clip);
    painter.setTransform(toDevice);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(polygon, rule);
    painter.end();
    std::vector<bool> mask(static_cast<std::size_t>(size.width() * size.height()));
    for (int y = 0; y < size.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) mask[static_cast<std::size_t>(y * size.width() + x)] = line[x] != 0;
    }
    return mask;
}

// The pixels of the runs, in an image of `size` (outside the runs' area: none).
std::vector<bool> spanFill(const FillSpans& spans, QSize size) {
    std::vector<bool> mask(static_cast<std::size_t>(size.width() * size.height()));
    const QRect area = spans.area();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int last = INT_MIN;
        for (const FillSpans::Span* s = spans.rowBegin(y); s < spans.rowEnd(y); ++s) {
            EXPECT_LT(last, s->left) << "runs of row " << y << " out of order or touching";
            EXPECT_LT(s->left, s->right);
            EXPECT_GE(s->left, area.left());
            EXPECT_LE(s->right, area.right() + 1);
            last = s->right;
            for (int x = s->left; x < s->right; ++x) mask[static_cast<std::size_t>(y * size.width() + x)] = true;
        }
    }
    return mask;
}

// Pixels of `area` where the two differ, and the first of them.
struct Mismatch {
    int count = 0;
    QPoint first;
};
Mismatch mismatch(const std::vector<bool>& a, const std::vector<bool>& b, QSize size, QRect area) {
    Mismatch m;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y * size.width() + x);
            if (a[i] == b[i]) continue;
            if (m.count++ == 0) m.first = QPoint(x, y);
        }
    }
    return m;
}

QPolygonF polygonOf(std::initializer_list<QPointF> points) { return QPolygonF(QList<QPointF>(points)); }

// A fan from `origin` through a scan-like trace of `steps` points over 270 degrees.
QPolygonF fan(QPointF origin, double reach, int steps, int seed) {
    QPolygonF polygon;
    polygon << origin;
    for (int s = 0; s < steps; ++s) {
        const double a = 2 * std::numbers::pi * (s - steps * 3 / 8.0) / steps * 0.75 + std::numbers::pi / 2;
        const double r = reach * (1 + 0.3 * std::sin(s / 37.0 + seed) + 0.05 * std::sin(s * 1.7 + seed));
        polygon << origin + QPointF(r * std::cos(a), -r * std::sin(a));
    }
    polygon << origin;
    return polygon;
}

}  // namespace fill_composer_test

using namespace fill_composer_test;

TEST(CanvasFillComposer, RunsAreThePixelsTheEngineFills) {
    const QSize size(64, 48);
    // A diamond and a triangle with every point on a pixel centre, moved by a part of a pixel.
    const auto diamond = [](double dx, double dy) {
        return polygonOf({{20.5 + dx, 4.5 + dy}, {40.5 + dx, 24.5 + dy}, {20.5 + dx, 44.5 + dy}, {0.5 + dx, 24.5 + dy},
                          {20.5 + dx, 4.5 + dy}, {20.5 + dx, 4.5 + dy}});
    };
    const auto triangle = [](double dx, double dy) {
        return polygonOf({{3.5 + dx, 3.5 + dy}, {60.5 + dx, 10.5 + dy}, {17.5 + dx, 42.5 + dy}});
    };
    const double fine = 1.0 / 64;
    struct Case {
        const char* name;
        QPolygonF polygon;
        QTransform toDevice;
        Qt::FillRule rule = Qt::WindingFill;
        QRect area = QRect(0, 0, 64, 48);
    };
    const Case cases[] = {
        {"corners on pixel centres", diamond(0, 0), QTransform()},
        {"a 64th of a pixel right and down", diamond(fine, fine), QTransform()},
        {"a 64th of a pixel left and up", diamond(-fine, -fine), QTransform()},
        {"half a 64th beside the centres", triangle(fine / 2, -fine / 2), QTransform()},
        {"a 256th beside the centres", triangle(-fine / 4, fine / 4), QTransform()},
        {"edges through pixel corners", triangle(-0.5, -0.5), QTransform()},
        {"sub-pixel offsets", triangle(0.3, 0.7), QTransform(1, 0, 0, 1, 0.49, 0.51)},
        {"mirrored view", triangle(0, 0), QTransform(-1, 0, 0, 1, 64, 0)},
        {"flipped view", diamond(0.25, 0), QTransform(1, 0, 0, -1, 0, 48)},
        {"turned view", triangle(0, 0), QTransform().translate(32, 24).rotate(27).translate(-32, -24)},
        {"zoomed view", diamond(0, 0), QTransform(3.7, 0, 0, 3.7, -41.3, -30.9)},
        {"outline round twice, winding", polygonOf({{4, 4}, {60, 8}, {30, 44}, {4, 4}, {58, 6}, {28, 40}}),
         QTransform()},
        {"star crossing itself, winding",
         polygonOf({{32, 2}, {45, 44}, {8, 16}, {56, 16}, {19, 44}}), QTransform()},
        {"star crossing itself, odd-even",
         polygonOf({{32, 2}, {45, 44}, {8, 16}, {56, 16}, {19, 44}}), QTransform(), Qt::OddEvenFill},
        {"reaching far beyond every side", polygonOf({{-900, 20.5}, {31.5, -700}, {980, 30}, {33, 2000}}),
         QTransform()},
        {"an area inside the image", triangle(0.1, 0.2), QTransform(), Qt::WindingFill, QRect(9, 7, 30, 20)},
        {"a scan's fan zoomed in", fan(QPointF(30, 40), 30, 2880, 1), QTransform(8, 0, 0, 8, -220, -260)},
        {"a scan's fan as a whole", fan(QPointF(32, 30), 25, 2880, 2), QTransform()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillSpans spans;
        ASSERT_TRUE(spans.build(c.polygon, c.toDevice, c.rule, c.area));
        const Mismatch m = mismatch(spanFill(spans, size), engineFill(c.polygon, c.toDevice, c.rule, size, c.area),
                                    size, QRect(QPoint(0, 0), size));
        EXPECT_EQ(m.count, 0) << "first at " << m.first.x() << ", " << m.first.y();
    }
}

TEST(CanvasFillComposer, RunsOfRandomOutlinesAreThePixelsTheEngineFills) {
    // Points on pixel centres, on the engine's 1/64 grid and anywhere, under several views.
    const QSize size(48, 40);
    const QTransform views[] = {QTransform(), QTransform(-1, 0, 0, 1, 48, 0), QTransform(2.5, 0, 0, 2.5, -30.3, -20.7),
                                QTransform(0.8, 0.3, -0.3, 0.8, 10, 5)};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pixel(-8, 56);
    std::uniform_int_distribution<int> grid(-8 * 64, 56 * 64);
    std::uniform_real_distribution<double> anywhere(-12, 60);
    int failed = 0;
    for (int i = 0; i < 1200 && failed < 3; ++i) {
        QPolygonF polygon;
        const int points = 3 + i % 9;
        for (int k = 0; k < points; ++k) {
            switch (i % 3) {
                case 0: polygon << QPointF(pixel(random) + 0.5, pixel(random) + 0.5); break;
                case 1: polygon << QPointF(grid(random) / 64.0, grid(random) / 64.0); break;
                default: polygon << QPointF(anywhere(random), anywhere(random)); break;
            }
        }
        const QTransform& view = views[static_cast<std::size_t>(i / 3) % std::size(views)];
        const Qt::FillRule rule = i % 5 == 0 ? Qt::OddEvenFill : Qt::WindingFill;
        FillSpans spans;
        ASSERT_TRUE(spans.build(polygon, view, rule, QRect(QPoint(0, 0), size)));
        const Mismatch m = mismatch(spanFill(spans, size), engineFill(polygon, view, rule, size), size,
                                    QRect(QPoint(0, 0), size));
        if (m.count != 0) {
            ++failed;
            ADD_FAILURE() << "outline " << i << ": " << m.count << " pixels, first at " << m.first.x() << ", "
                          << m.first.y();
        }
    }
}

TEST(CanvasFillComposer, OutlinesTheEngineTreatsOtherwiseAreRefused) {
    FillSpans spans;
    const QRect area(0, 0, 100, 100);
    EXPECT_FALSE(spans.build(polygonOf({{0, 0}, {40000, 5}, {5, 50}}), QTransform(), Qt::WindingFill, area))
        << "beyond the engine's coordinates";
    EXPECT_FALSE(spans.build(polygonOf({{-20000, 0}, {20000, 5}, {5, 50}}), QTransform(), Qt::WindingFill, area))
        << "wider than the engine's coordinates";
    EXPECT_FALSE(spans.build(polygonOf({{0, 0}, {40, 5}, {5, 50}}), QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1),
                             Qt::WindingFill, area))
        << "projective";
    EXPECT_FALSE(spans.build(polygonOf({{0, 0}, {std::nan(""), 5}, {5, 50}}), QTransform(), Qt::WindingFill, area));
    EXPECT_TRUE(spans.build(polygonOf({{0, 0}, {40, 5}, {5, 50}}), QTransform(), Qt::WindingFill, area));
}

TEST(CanvasFillComposer, BlendingIsTheEnginesForEveryAlphaAndChannel) {
    // For each alpha a colour of its own over a kept image whose rows run through every value of
    // each channel (and a few pixels more, which the vectors leave over), then a second colour
    // over the second row: composed, and painted by the engine.
    std::mt19937 random(11);
    const QSize size(256 + 5, 2);
    const QPolygonF everything = polygonOf({{-10, -10}, {900, -10}, {-10, 900}});
    const QPolygonF secondRow = polygonOf({{-10, 1}, {900, 1}, {-10, 900}});
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(format == QImage::Format_RGB32 ? "onto RGB32" : "onto ARGB32 premultiplied");
        int wrong = 0;
        for (int alpha = 0; alpha < 256 && wrong < 5; ++alpha) {
            const auto channel = [&] { return static_cast<int>(random() % 256); };
            const QColor first(channel(), channel(), channel(), alpha);
            const QColor second(channel(), channel(), channel(), (alpha * 7 + 13) % 256);
            QImage under(size, QImage::Format_RGB32);
            for (int x = 0; x < size.width(); ++x) {
                const int v = x % 256;
                reinterpret_cast<QRgb*>(under.scanLine(0))[x] = qRgb(v, 255 - v, (v * 7) % 256);
                reinterpret_cast<QRgb*>(under.scanLine(1))[x] = qRgb(channel(), v, channel());
            }
            QImage composed(size, format);
            composed.fill(0);
            QImage engine = composed.copy();
            {
                QPainter painter(&composed);
                std::unique_ptr<FillComposer> composer = FillComposer::start(painter, under);
                ASSERT_TRUE(composer != nullptr);
                painter.setPen(Qt::NoPen);
                painter.setBrush(first);
                ASSERT_TRUE(composer->addFill(painter, everything, Qt::WindingFill));
                painter.setBrush(second);
                ASSERT_TRUE(composer->addFill(painter, secondRow, Qt::WindingFill));
            }
            {
                QPainter painter(&engine);
                painter.drawImage(QPointF(0, 0), under);
                painter.setPen(Qt::NoPen);
                painter.setBrush(first);
                painter.drawPolygon(everything);
                painter.setBrush(second);
                painter.drawPolygon(secondRow);
            }
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb got = reinterpret_cast<const QRgb*>(composed.constScanLine(y))[x];
                    const QRgb want = reinterpret_cast<const QRgb*>(engine.constScanLine(y))[x];
                    if (got != want && wrong++ < 5) {
                        ADD_FAILURE() << "alpha " << alpha << ", pixel " << x << ", " << y << ": " << std::hex << got
                                      << " composed, " << want << " by the engine";
                    }
                }
            }
        }
    }
}

namespace fill_composer_test {

// An image of opaque pixels that differ from their neighbours.
QImage noise(QSize size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    std::mt19937 random(static_cast<unsigned>(seed));
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) line[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    return image;
}

// One frame as the canvas paints its scans: the kept image at the painter's origin, then under
// the view's transformation and the layer's clip two translucent fans, each followed by its
// smoothed outline.
struct Frame {
    QTransform view;
    QPoint origin;  // where the widget lies on the device
    QPolygonF fans[2];
    QColor fills[2] = {QColor(0x69, 0xF0, 0xAE, 120), QColor(0xE0, 0x40, 0xFB, 120)};
    QColor strokes[2] = {QColor(0x1B, 0x5E, 0x20), QColor(0x4A, 0x14, 0x8C)};
    bool smoothFill = false;  // a fill the composer refuses
    // The clip to the widget: set under the view (as the canvas's layers set it), or before it.
    bool clipUnderView = true;
};

void strokeOf(QPainter& painter, const QPolygonF& line, const QColor& color) {
    QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
}

// The frame on `device`, composed (or painted by the engine alone).
void paintFrame(QImage& device, const QImage& under, const Frame& frame, bool compose) {
    QPainter painter(&device);
    painter.translate(frame.origin);
    std::unique_ptr<FillComposer> composer = compose ? FillComposer::start(painter, under) : nullptr;
    if (compose) {
        EXPECT_TRUE(composer != nullptr);
    }
    if (!composer) painter.drawImage(QPointF(0, 0), under);
    const QRectF widget(QPointF(0, 0), QSizeF(under.size()));
    if (!frame.clipUnderView) {
        painter.setClipRect(widget);
        if (composer) composer->clippedTo(painter, widget);
    }
    painter.setTransform(frame.view, true);
    if (frame.clipUnderView) {
        const QRectF clip = frame.view.inverted().mapRect(widget);
        painter.setClipRect(clip, Qt::IntersectClip);
        if (composer) composer->clippedTo(painter, clip);
    }
    for (int k = 0; k < 2; ++k) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, frame.smoothFill && k == 1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(frame.fills[k]);
        if (!composer || !composer->addFill(painter, frame.fans[k], Qt::WindingFill)) {
            painter.drawPolygon(frame.fans[k], Qt::WindingFill);
        }
        painter.restore();
        painter.save();
        const QPolygonF line = frame.fans[k];
        const QColor color = frame.strokes[k];
        if (FillComposer* c = FillComposer::of(painter)) {
            c->addDrawing(painter, {line}, 4, [line, color](QPainter& p) { strokeOf(p, line, color); });
        } else {
            strokeOf(painter, line, color);
        }
        painter.restore();
    }
    if (composer) {
        EXPECT_EQ(FillComposer::of(painter) == composer.get(), !frame.smoothFill && !(frame.clipUnderView && frame.view.isRotating()))
            << "whether the composer took every fill";
        composer->flush();
    }
}

}  // namespace fill_composer_test

TEST(CanvasFillComposer, AComposedFrameIsTheEnginesOwn) {
    // Large enough to be written by several threads.
    const QSize device(840, 740);
    const QSize widget(800, 700);
    static_assert(800 * 700 >= FillComposer::kSharedArea);
    const QImage under = noise(widget, 3);
    struct Case {
        const char* name;
        Frame frame;
        QImage::Format format = QImage::Format_RGB32;
    };
    const QPointF centre(400, 350);
    const QPolygonF fans[2] = {fan(centre, 220, 2880, 0), fan(centre, 120, 2880, 4)};
    const Frame plain{QTransform(), QPoint(0, 0), {fans[0], fans[1]}};
    Frame zoomed = plain;
    zoomed.view = QTransform(8, 0, 0, 8, -7 * 400, -7 * 350);
    zoomed.origin = QPoint(30, 25);
    Frame mirrored = plain;
    mirrored.view = QTransform(-1.5, 0, 0, 1.5, 800 + 0.5 * 400, -0.5 * 350);
    mirrored.origin = QPoint(7, 3);
    Frame turned = plain;
    turned.view = QTransform().translate(400, 350).rotate(-21).scale(1.2, 1.2).translate(-400, -350);
    turned.clipUnderView = false;
    Frame turnedClipped = turned;
    turnedClipped.clipUnderView = true;
    Frame refused = zoomed;
    refused.smoothFill = true;
    const Case cases[] = {
        {"the whole fans", plain},
        {"zoomed in, the widget away from the device's corner", zoomed},
        {"mirrored", mirrored, QImage::Format_ARGB32_Premultiplied},
        {"turned", turned},
        {"turned under a clip turned with it, which the engine paints", turnedClipped},
        {"a smoothed second fill, which the engine paints", refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage composed(device, c.format);
        composed.fill(0xFF102030);
        QImage engine = composed.copy();
        paintFrame(composed, under, c.frame, true);
        paintFrame(engine, under, c.frame, false);
        int differ = 0;
        for (int y = 0; y < device.height(); ++y) {
            for (int x = 0; x < device.width(); ++x) differ += composed.pixel(x, y) != engine.pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differ, 0) << "pixels that differ from the engine's painting";
    }
}

namespace fill_composer_test {

// Counts pixels of two images of one size that differ.
int differing(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return count;
}

}  // namespace fill_composer_test

TEST(CanvasFillComposer, RunsOfEveryLengthAreBlendedAsTheEngineBlends) {
    // A staircase of rows: row y of the first fill takes y + 1 pixels from a column that moves on
    // from row to row, and the second fill cuts into it from the other side, so that runs of one
    // and of both colours of every length up to a few vectors start at every offset.
    const QSize size(160, 40);
    const QImage under = noise(size, 9);
    QPolygonF first;
    QPolygonF second;
    for (int y = 0; y < size.height(); ++y) {
        const double left = (y * 3) % 17;
        first << QPointF(left, y) << QPointF(left + y + 1, y) << QPointF(left + y + 1, y + 1) << QPointF(left, y + 1);
        const double right = left + 2 * y / 3 + 0.5;
        second << QPointF(right, y) << QPointF(size.width() + 10, y) << QPointF(size.width() + 10, y + 1)
               << QPointF(right, y + 1);
    }
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(format == QImage::Format_RGB32 ? "onto RGB32" : "onto ARGB32 premultiplied");
        QImage composed(size, format);
        composed.fill(0xFF000000);
        QImage engine = composed.copy();
        const QColor colors[2] = {QColor(200, 30, 90, 120), QColor(20, 240, 130, 77)};
        {
            QPainter painter(&composed);
            std::unique_ptr<FillComposer> composer = FillComposer::start(painter, under);
            ASSERT_TRUE(composer != nullptr);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors[0]);
            ASSERT_TRUE(composer->addFill(painter, first, Qt::WindingFill));
            painter.setBrush(colors[1]);
            ASSERT_TRUE(composer->addFill(painter, second, Qt::WindingFill));
        }
        {
            QPainter painter(&engine);
            painter.drawImage(QPointF(0, 0), under);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors[0]);
            painter.drawPolygon(first, Qt::WindingFill);
            painter.setBrush(colors[1]);
            painter.drawPolygon(second, Qt::WindingFill);
        }
        EXPECT_EQ(differing(composed, engine), 0) << "pixels that differ from the engine's painting";
    }
}

TEST(CanvasFillComposer, APaintOfManyRectanglesWritesThemAndNothingElse) {
    // A widget's paint of a part of many rectangles, several in a band of rows (as a new scan's
    // repaint asks for): the frame is composed inside the part, with the outlines in their turn,
    // and every pixel outside it keeps what the device held.
    const QSize size(420, 300);
    const QImage under = noise(size, 5);
    const QPointF centre(210, 150);
    Frame frame{QTransform(), QPoint(0, 0), {fan(centre, 130, 2880, 1), fan(centre, 70, 2880, 6)}};
    QRegion part;
    for (int band = 0; band < 12; ++band) {
        for (int k = 0; k < 4; ++k) {
            part += QRect(10 + k * 100 + (band * 13) % 40, band * 24 + 3, 30 + (band + k) % 5 * 9, 16);
        }
    }
    ASSERT_GT(part.rectCount(), 12);
    const auto paintWithin = [&](bool compose) {
        QImage device(size, QImage::Format_RGB32);
        device.fill(0xFF405060);
        device.paintEngine()->setSystemClip(part);
        paintFrame(device, under, frame, compose);
        device.paintEngine()->setSystemClip(QRegion());
        return device;
    };
    const QImage composed = paintWithin(true);
    const QImage engine = paintWithin(false);
    EXPECT_EQ(differing(composed, engine), 0) << "pixels that differ from the engine's painting";
    int outside = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (!part.contains(QPoint(x, y)) && composed.pixel(x, y) != 0xFF405060) ++outside;
        }
    }
    EXPECT_EQ(outside, 0) << "pixels written outside the part painted";
}
