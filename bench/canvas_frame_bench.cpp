// Cost of one canvas frame at 1920 x 1080: background sectors, grid, rulers, three
// 2880-step traces (one polyline object each) and ten filled regions; and of a pan
// step, which must re-map no drawn object.
#include <cmath>
#include <memory>
#include <numbers>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "Model/CanvasGeometryValues.h"
#include "Model/DefaultGenerateTransformMatrixMixin.h"
#include "Painter/Compound/AbstAreaPaintController.h"
#include "Painter/Compound/AbstMeasurementPaintController.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "Painter/Interfaces/ITransform.h"

namespace canvas_frame_bench {

using namespace canvas;

// The platform variable has to be set before QApplication is constructed, as the constructor picks
// the platform plugin. Offscreen lets the widgets run without a display.
QApplication& application() {
    static int argc = 1;
    static char name[] = "canvas_frame_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the benchmark's static objects end after main.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Raised by PolyView::transform() on each real mapping. It is global, so a benchmark that reports
// it must clear it first.
int g_remaps = 0;

// A polyline or polygon in sensor millimetres, re-mapped only when the scene matrix changes.
class PolyView : public AbstViewItem, public ITransform {
public:
    PolyView(QPolygonF sensorPoints, QPen pen, QBrush brush, bool closed)
        : _model(std::move(sensorPoints)), _pen(pen), _brush(brush), _closed(closed) {
        // A cosmetic pen keeps its width in pixels whatever the painter's scale, so zooming does
        // not thicken the lines.
        _pen.setCosmetic(true);
        // Sensor y grows upwards and scene y downwards. The flip is done once here, so transform()
        // only applies the matrix.
        for (QPointF& p : _model) p.setY(-p.y());
    }
    void transform(CanvasContext, const QTransform& m) override {
        // The flag is needed beside the matrix compare: a new QTransform is the identity, so a
        // first call with the identity would otherwise match and leave the scene points empty.
        if (_mapped && m == _matrix) return;
        ++g_remaps;
        _matrix = m;
        _mapped = true;
        _scene = m.map(_model);
        // Only closed shapes need a path; open traces are drawn straight from the mapped points.
        // With the winding rule, parts where an outline crosses itself in the same direction stay
        // filled instead of becoming holes.
        if (_closed) {
            _path = QPainterPath();
            _path.setFillRule(Qt::WindingFill);
            _path.addPolygon(_scene);
            _path.closeSubpath();
        }
    }
    void paint(CanvasContext, QPainter& painter, QSizeF) override {
        if (_closed) {
            // The fill without antialiasing (its edge is covered by the smooth
            // outline): an antialiased translucent fill costs several times more.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillPath(_path, _brush);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.strokePath(_path, _pen);
        } else {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(_pen);
            painter.drawPolyline(_scene);
        }
    }

private:
    QPolygonF _model;
    QPolygonF _scene;
    QPainterPath _path;
    QPen _pen;
    QBrush _brush;
    bool _closed;
    bool _mapped = false;
    QTransform _matrix;
};

// Hands out the same shared items on every call. That keeps the points cached in each PolyView
// across repaints; fresh items would have to be mapped again each time.
class FixedGenerator : public DefaultGenerateTransformMatrixMixin {
public:
    FixedGenerator(std::shared_ptr<CanvasStateNotifier> state, ViewItems items) : _state(std::move(state)), _items(std::move(items)) {}
    ViewItems generateObjects(CanvasContext, bool) override { return _items; }
    double mmPerPx() const override { return 540.0 / 30000.0; }

protected:
    CanvasStateNotifier& canvasState() override { return *_state; }

private:
    std::shared_ptr<CanvasStateNotifier> _state;
    ViewItems _items;
};

// Adds a fixed item source to either paint controller. The generator must be assigned before the
// first valid repaint, because repaint() uses it without a null check.
template <class Base>
class Layer : public Base {
public:
    std::shared_ptr<FixedGenerator> generator;
    bool repaint(bool force) override {
        if (!this->isContextValid()) return false;
        this->setItems(generator->generateObjects(this->drawingContext(), force));
        // The lambda captures this shared pointer rather than the layer, so the generator stays
        // alive as long as the paint function is held, and the function does not depend on the
        // layer's lifetime.
        auto g = generator;
        this->setPaintFunction([g](CanvasContext c, QPainter& p, QSizeF s, const ViewItems& items) { g->paintFunction(c, p, s, items); });
        // Comes last, so that listeners find the new items and paint function already in place.
        this->notifyListeners();
        return true;
    }
};

ViewItems traces() {
    ViewItems items;
    const QColor colours[] = {QColor(0x1B, 0x5E, 0x20), QColor(0x4A, 0x14, 0x8C), QColor(0x3F, 0x51, 0xB5)};
    for (int t = 0; t < 3; ++t) {
        QPolygonF points;
        for (int s = 0; s < 2880; ++s) {
            // One step is 0.125 degrees, and step 1080 points along +y. Step 0 therefore lies at
            // -45 degrees and step 1800 at 180 degrees; the 2880 steps make one full turn.
            const double a = 2 * std::numbers::pi * (s - 1080) / 2880 + std::numbers::pi / 2;
            // The base distance separates the traces: 9000, 11500 and 14000 mm.
            const double d = 9000 + 2500 * t + 3000 * std::sin(s / 37.0) + 30 * std::sin(s * 1.7);  // a smooth profile with 30 mm of noise
            points << QPointF(d * std::cos(a), d * std::sin(a));
        }
        items.push_back(std::make_shared<PolyView>(points, QPen(colours[t], 1), QBrush(), false));
    }
    return items;
}

ViewItems regions() {
    ViewItems items;
    const QRgb colours[] = {0xFF40C4FF, 0xFF18FFFF, 0xFFFFFF00, 0xFFFFAB40, 0xFFFF5252};
    for (int r = 0; r < 10; ++r) {
        QPolygonF points;
        const double cx = -12000 + 2600 * r;
        const double cy = 4000 + 1500 * (r % 3);
        for (int k = 0; k < 24; ++k) {
            const double a = 2 * std::numbers::pi * k / 24;
            // The radius swings between 1400 and 2200 three times per turn, giving a three-lobed
            // outline. The first two centres are about 3000 apart, while the radii along the line
            // between them add up to 3600, so those regions overlap.
            const double rad = 1800 + 400 * std::sin(3 * a);
            points << QPointF(cx + rad * std::cos(a), cy + rad * std::sin(a));
        }
        QColor fill = QColor::fromRgba(colours[r % 5]);
        // The colours in the table are opaque; the lower alpha makes each fill blend with what
        // lies below it.
        fill.setAlpha(150);
        items.push_back(std::make_shared<PolyView>(points, QPen(Qt::black, 0), QBrush(fill), true));
    }
    return items;
}

// Brings the canvas to a shown and settled state before anything is timed. The generators are
// assigned before the controller and widget exist, since a repaint may ask for items from then on.
// Events are processed on both sides of the flush, to deal with those from showing the widget and
// those the flush posts.
struct Frame {
    Frame() {
        application();
        CanvasGeometryValues::set(270, 30000, 20000, 500);
        state = std::make_shared<CanvasStateNotifier>(0);
        area = std::make_shared<Layer<AbstAreaPaintController>>();
        measurement = std::make_shared<Layer<AbstMeasurementPaintController>>();
        area->generator = std::make_shared<FixedGenerator>(state, regions());
        measurement->generator = std::make_shared<FixedGenerator>(state, traces());
        background = std::make_shared<BackgroundPaintController>(state);
        controller = std::make_shared<MeasurementCanvasController>(area, background, measurement, state, nullptr);
        widget = std::make_unique<MeasurementCanvas>(controller);
        widget->resize(1920, 1080);
        widget->show();
        QApplication::processEvents();
        controller->flush();
        QApplication::processEvents();
        image = QImage(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    }
    ~Frame() {
        // The widget was built on the controller, so it goes before the controller is released.
        widget.reset();
        controller->release();
    }
    // Draws into the image allocated once in the constructor, so the time holds no image
    // allocation.
    void render() {
        QPainter painter(&image);
        widget->render(&painter);
    }
    std::shared_ptr<CanvasStateNotifier> state;
    std::shared_ptr<Layer<AbstAreaPaintController>> area;
    std::shared_ptr<Layer<AbstMeasurementPaintController>> measurement;
    std::shared_ptr<BackgroundPaintController> background;
    std::shared_ptr<MeasurementCanvasController> controller;
    std::unique_ptr<MeasurementCanvas> widget;
    QImage image;
};

void BM_CanvasFrame(benchmark::State& st) {
    Frame f;
    const double zoom = static_cast<double>(st.range(0));
    // The offsets keep the point (950, 400) in place at every zoom. At zoom 8 the x offset is
    // -6650, and 8 * 950 - 6650 is 950 again.
    f.state->viewPortTransformation().set(QTransform(zoom, 0, 0, zoom, -(zoom - 1) * 950, -(zoom - 1) * 400));
    f.controller->flush();
    for (auto _ : st) {
        f.render();
        // constBits() reads the pixels without detaching, so no image copy slips into the
        // measurement.
        benchmark::DoNotOptimize(f.image.constBits());
    }
}
BENCHMARK(BM_CanvasFrame)->Arg(1)->Arg(8)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_CanvasPanStep(benchmark::State& st) {
    Frame f;
    f.state->viewPortTransformation().set(QTransform(4, 0, 0, 4, -2000, -1000));
    // Drawn once before the counter is cleared, so that mappings done for the starting view are
    // not blamed on the pan.
    f.render();
    g_remaps = 0;
    int i = 0;
    for (auto _ : st) {
        ++i;
        // The scale stays at 4 and only the offset moves. x repeats after 200 steps and y after
        // 100, so the view stays near its start, yet two successive steps always differ and none
        // is an unchanged set.
        f.state->viewPortTransformation().set(QTransform(4, 0, 0, 4, -2000 - (i % 200), -1000 - (i % 100)));
        f.controller->flush();
        f.render();
    }
    // The total over the whole loop, not per step: a single re-mapped view already shows up as
    // non-zero.
    st.counters["remapped_views"] = g_remaps;
}
BENCHMARK(BM_CanvasPanStep)->Unit(benchmark::kMillisecond);

}  // namespace canvas_frame_bench
