// A new scan repaints only the part of a canvas that the scans on the screen and the new ones
// cover. What the window shows after scans painted that way must be what a whole repaint of the
// last scan shows: no trace of an older scan may stay behind, in any drawing mode and zoom, and
// also when the view moved or a scan was painted by another repaint in between. The fans' fills
// are written together with the kept layers under them: the window must show what the raster
// engine shows when it paints everything itself.
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <tuple>

#include "Page/Main/ContentView/MeasurementCanvas/MeasurementPaintState.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PolygonView.h"
#include "Painter/Element/RepaintCover.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "Painter/Element/FillComposer.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"

using namespace app;

namespace scan_repaint_test {

class HandTimer : public canvas::IBatchTimer {
public:
    void start(int, std::function<void()>) override {}
    void stop() override {}
    bool isActive() const override { return false; }
};

std::shared_ptr<const qor::VntInformation> information() {
    std::vector<qor::InformationRecord> records;
    const std::pair<const char*, const char*> values[] = {
        {"num_steps", "2880"},   {"front_step", "1080"},    {"max_range", "30000"},
        {"area_max_range", "20000"}, {"field_of_view", "270"}, {"area_first_step", "0"},
        {"area_last_step", "2160"},  {"max_outputs", "3"},     {"min_range", "50"}};
    for (const auto& [k, v] : values) records.push_back({k, qor::ParameterType::unsignedDecimal, v});
    return std::make_shared<const qor::VntInformation>(records);
}

// A scan with a wave along it, some steps at no distance.
std::vector<int> scanOf(int seed, int base) {
    std::vector<int> values(2880);
    for (int s = 0; s < 2880; ++s) {
        values[static_cast<std::size_t>(s)] =
            base + static_cast<int>(base / 3 * std::sin(s / 37.0 + seed) + 40 * std::sin(s * 1.7 + seed));
        if ((s + seed * 7) % 301 == 0) values[static_cast<std::size_t>(s)] = 0;
    }
    return values;
}

// Keeps the region of the last paint of the widget it watches.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    QRegion last;
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            last = static_cast<QPaintEvent*>(event)->region();
            ++count;
        }
        return false;
    }
};

// One canvas in a window of its own, its scans handed in as the monitor does, its repaint ticks
// run by hand.
struct Canvas {
    explicit Canvas(DrawMode mode) {
        MeasurementPaintState::instance() = MeasurementPaintState();
        MeasurementPaintState::instance().rangeDrawMode = mode;
        MeasurementPaintState::instance().intensityDrawMode = mode;
        info = information();
        layer = qor::LayerRecord(0, std::vector<qor::RegionPtr>{std::make_shared<qor::RegionRectRecord>(
                                        qor::RegionRecord(0), qor::IntPoint{-3000, 2000}, qor::IntPoint{1500, 6000})});
        controller = std::make_unique<MultiMeasurementCanvasController>(
            std::make_shared<MeasurementCanvasProvider>(CanvasColors{}, MeasurementWaveColors{}, OutputColors{},
                                                        RegionEditColors{}),
            std::make_shared<canvas::CanvasStateNotifier>(0), [] { return std::make_unique<HandTimer>(); });
        controller->sensorInformationClient().bindSensorInformation([this] { return info; });
        controller->environment().originalLayer = [this](int, int) { return std::optional<qor::LayerRecord>(layer); };
        widget = std::make_unique<canvas::MeasurementCanvas>(controller->canvases()[0]);
        widget->resize(720, 520);
        widget->show();
        QApplication::processEvents();
        watch = std::make_unique<PaintWatch>(widget->viewPort());
        controller->repaintAll(true);
        tick();
    }
    ~Canvas() {
        watch.reset();
        widget.reset();
        controller->dispose();
    }
    canvas::CanvasStateNotifier& state() { return *controller->canvases()[0]->canvasState(); }
    void view(double zoom, QPointF fixed) {
        state().viewPortTransformation().set(
            QTransform(zoom, 0, 0, zoom, -(zoom - 1) * fixed.x(), -(zoom - 1) * fixed.y()));
        tick();
    }
    // The scan taken in; it shows at the next tick. Each scan reaches less far than the one
    // before it in places, so that the old one shows beyond the new one where left behind.
    void feed(int seed) {
        const int reach[] = {10000, 5000, 7500};
        const int base = reach[seed % 3];
        controller->setMeasurementSource(0, scanOf(seed, base), scanOf(seed + 5, base / 2));
    }
    void tick() {
        controller->repaintMeasurement();
        controller->canvases()[0]->flush();
        QApplication::processEvents();
    }
    // What the window shows.
    QImage shown() const {
        return widget->screen()->grabWindow(widget->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage wholeRepaint() {
        widget->viewPort()->update();
        QApplication::processEvents();
        return shown();
    }

    std::shared_ptr<const qor::VntInformation> info;
    qor::LayerRecord layer;
    std::unique_ptr<MultiMeasurementCanvasController> controller;
    std::unique_ptr<canvas::MeasurementCanvas> widget;
    std::unique_ptr<PaintWatch> watch;
};

// Pixels that differ, and by how much at most in a colour channel.
struct Difference {
    int pixels = 0;
    int most = 0;
};
Difference differenceOf(const QImage& a, const QImage& b) {
    Difference d;
    if (a.size() != b.size()) return {a.width() * a.height(), 255};
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (p[x] == q[x]) continue;
            ++d.pixels;
            d.most = std::max({d.most, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                               std::abs(qBlue(p[x]) - qBlue(q[x]))});
        }
    }
    return d;
}

void expectAsWholeRepaint(Canvas& canvas) {
    const QImage afterScans = canvas.shown();
    const QImage whole = canvas.wholeRepaint();
    ASSERT_FALSE(afterScans.isNull());
    const Difference d = differenceOf(afterScans, whole);
    EXPECT_EQ(d.pixels, 0) << "pixels that differ from a whole repaint of the last scan (up to " << d.most
                           << " in a channel)";
}

const char* nameOf(DrawMode mode) {
    switch (mode) {
        case DrawMode::polygon: return "filled fan";
        case DrawMode::line: return "outline";
        case DrawMode::dot: return "dots";
    }
    return "?";
}

}  // namespace scan_repaint_test

using namespace scan_repaint_test;

TEST(CanvasScanRepaint, ScansInARowLeaveNothingOfTheEarlierOnes) {
    struct View {
        double zoom;
        bool mirrored;
        double rotation;
    };
    const View views[] = {{1, false, 0}, {8, false, 0}, {100, false, 0}, {3, true, 0.7}, {1, false, 2.2}};
    for (const DrawMode mode : {DrawMode::polygon, DrawMode::line, DrawMode::dot}) {
        for (const View& view : views) {
            SCOPED_TRACE(testing::Message() << nameOf(mode) << " at zoom " << view.zoom
                                            << (view.mirrored ? ", mirrored" : "") << ", turned by " << view.rotation);
            Canvas canvas(mode);
            if (view.mirrored) canvas.state().setIsFlip(true);
            if (view.rotation != 0) canvas.state().setRotation(view.rotation);
            canvas.view(view.zoom, QPointF(340, 170));
            for (const int seed : {0, 1, 2}) {
                canvas.feed(seed);
                canvas.tick();
            }
            const bool upright = !view.mirrored && view.rotation == 0;
            if (upright && mode == DrawMode::dot && view.zoom > 1) {
                // Dots across a zoomed view: the parts they take, not the rectangle round them.
                const QRegion& painted = canvas.watch->last;
                long long area = 0;
                for (const QRect& r : painted) area += static_cast<long long>(r.width()) * r.height();
                const QRect bounds = painted.boundingRect();
                EXPECT_LT(area, static_cast<long long>(bounds.width()) * bounds.height());
            }
            if (upright && view.zoom == 1) {
                const QRegion all(canvas.widget->viewPort()->rect());
                EXPECT_FALSE((all - canvas.watch->last).isEmpty())
                    << "a scan at the whole view repaints only the part the scans take";
            }
            expectAsWholeRepaint(canvas);
        }
    }
}

// A trace with spikes of every sharpness drawn with a wide pen: a miter join at a sharp turn
// reaches well beyond the turn's point, and the part a new scan repaints must hold it.
TEST(CanvasScanRepaint, TheRepaintOfAnOutlineHoldsItsJoins) {
    struct Trace : AbstPolygonModel {
        Trace(Points points, std::vector<canvas::CanvasPaint> paints)
            : AbstPolygonModel(std::move(points), std::move(paints)) {}
    };
    auto points = std::make_shared<std::vector<QPointF>>();
    constexpr int kSteps = 1080;
    for (int s = 0; s < kSteps; ++s) {
        // Spikes out and in, each over a ramp of a few steps to a dozen (turns of a few degrees
        // to more than a right angle).
        const int spike = s / 60;
        const int half = 1 + spike % 9;
        const int into = std::abs(s % 60 - 30);
        const double height = into < half ? 30.0 * (half - into) / half * (spike % 2 ? -1 : 1) : 0;
        const double a = 1.5 * std::numbers::pi * s / kSteps - 0.25 * std::numbers::pi;
        points->push_back(QPointF((110 + height) * std::cos(a), (110 + height) * std::sin(a)));
    }
    const QSize size(400, 300);
    const QTransform scene = QTransform::fromTranslate(200, 150);
    const std::pair<const char*, QTransform> views[] = {
        {"as is", QTransform()},
        {"zoomed 3 times, mirrored and turned",
         QTransform().translate(200, 150).rotate(40).scale(-3, 3).translate(-230, -170)},
    };
    for (const auto& [name, toWidget] : views) {
        const double zoom = std::sqrt(std::abs(toWidget.determinant()));
        for (const double width : {1.0, 2.0, 3.0, 6.0}) {
            SCOPED_TRACE(testing::Message() << name << ", pen " << width << " px");
            canvas::CanvasPaint stroke;
            stroke.color = Qt::darkGreen;
            stroke.style = canvas::CanvasPaint::Style::stroke;
            stroke.width = width / zoom;
            PolygonView view(std::make_shared<PolygonView::Service>(std::make_shared<Trace>(points, std::vector{stroke})));
            view.transform(nullptr, scene);
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.setWorldTransform(toWidget);
                view.paint(nullptr, painter, QSizeF(size));
            }
            canvas::RepaintCover cover(size);
            ASSERT_TRUE(view.addCover(cover, toWidget));
            const QRegion region = cover.region();
            int outside = 0;
            int painted = 0;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    if (image.pixel(x, y) == QColor(Qt::white).rgb()) continue;
                    ++painted;
                    if (!region.contains(QPoint(x, y))) ++outside;
                }
            }
            EXPECT_GT(painted, 0);
            EXPECT_EQ(outside, 0) << "pixels of the outline outside the part repainted";
        }
    }
}

TEST(CanvasScanRepaint, AMovedViewOrAScanPaintedInBetweenLeavesNoTrace) {
    struct Step {
        const char* what;
        std::function<void(Canvas&)> run;
    };
    const Step steps[] = {
        {"the view panned between two scans",
         [](Canvas& c) {
             c.feed(1);
             c.tick();
             c.view(2, QPointF(300, 200));
             c.feed(2);
             c.tick();
         }},
        {"a scan shown by a whole repaint before its tick, then another scan",
         [](Canvas& c) {
             c.feed(1);
             c.wholeRepaint();
             c.feed(2);
             c.tick();
         }},
        {"the canvas rendered onto an image (as a grab is) before a scan's tick",
         [](Canvas& c) {
             c.feed(1);
             QImage image(c.widget->size(), QImage::Format_ARGB32_Premultiplied);
             c.widget->render(&image);
             c.tick();
         }},
        {"two scans taken in before one tick",
         [](Canvas& c) {
             c.feed(1);
             c.feed(2);
             c.tick();
         }},
        {"the canvas turned after a scan asked for its repaint, before the paint",
         [](Canvas& c) {
             c.feed(1);
             c.controller->repaintMeasurement();
             c.controller->canvases()[0]->flush();
             c.state().setRotation(0.4);
             QApplication::processEvents();
             c.feed(2);
             c.tick();
         }},
        {"the regions painted again between two scans",
         [](Canvas& c) {
             c.feed(1);
             c.tick();
             c.controller->repaintArea(true);
             c.feed(2);
             c.tick();
         }},
    };
    for (const DrawMode mode : {DrawMode::polygon, DrawMode::line, DrawMode::dot}) {
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << nameOf(mode) << ": " << step.what);
            Canvas canvas(mode);
            canvas.feed(0);
            canvas.tick();
            step.run(canvas);
            expectAsWholeRepaint(canvas);
        }
    }
}

TEST(CanvasScanRepaint, ComposedFillsShowWhatTheEnginePaints) {
    struct View {
        const char* name;
        double zoom;
        bool flip;
        double rotation;
    };
    const View views[] = {
        {"whole view", 1, false, 0},
        {"zoomed 8 times", 8, false, 0},
        {"zoomed 100 times", 100, false, 0},
        {"mirrored and turned, zoomed 3 times", 3, true, 0.7},
    };
    // The same scans on a canvas of their own, composed or painted by the engine alone: what the
    // window shows after their repaints in parts, then after a whole repaint.
    struct Frames {
        QImage parts;
        QImage whole;
        std::uint64_t composed = 0;
    };
    const auto framesOf = [](DrawMode mode, const View& view, bool compose) {
        canvas::FillComposer::setEnabled(compose);
        Frames frames;
        {
            Canvas canvas(mode);
            canvas.state().setIsFlip(view.flip);
            canvas.state().setRotation(view.rotation);
            canvas.view(view.zoom, QPointF(340, 170));
            const std::uint64_t before = canvas::FillComposer::composedFills();
            for (const int seed : {0, 1, 2}) {
                canvas.feed(seed);
                canvas.tick();
            }
            frames.parts = canvas.shown();
            frames.whole = canvas.wholeRepaint();
            frames.composed = canvas::FillComposer::composedFills() - before;
        }
        canvas::FillComposer::setEnabled(true);
        return frames;
    };
    for (const DrawMode mode : {DrawMode::polygon, DrawMode::line, DrawMode::dot}) {
        for (const View& view : views) {
            SCOPED_TRACE(testing::Message() << nameOf(mode) << ", " << view.name);
            const Frames composed = framesOf(mode, view, true);
            const Frames engine = framesOf(mode, view, false);
            // Beyond the engine's coordinates (zoomed 100 times) the fans are painted by the engine.
            if (mode == DrawMode::polygon && view.zoom < 100) {
                EXPECT_GT(composed.composed, 0u);
            }
            EXPECT_EQ(engine.composed, 0u);
            ASSERT_FALSE(composed.parts.isNull());
            for (const auto& [what, a, b] : {std::tuple{"repainted in parts", &composed.parts, &engine.parts},
                                             std::tuple{"repainted whole", &composed.whole, &engine.whole}}) {
                const Difference d = differenceOf(*a, *b);
                EXPECT_EQ(d.pixels, 0) << what << ": pixels that differ from the engine's own painting (up to "
                                       << d.most << " in a channel)";
            }
        }
    }
}
