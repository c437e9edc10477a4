#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PolygonView.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/FillBands.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"
#include "Painter/Element/FillComposer.h"
#include "Painter/Element/RepaintCover.h"

namespace app {

namespace polygon_view_detail {

// Maps points as QTransform::map does (the formula of the matrix's type), without its dispatch
// and checks per point.
class OutlineMapper {
public:
    explicit OutlineMapper(const QTransform& t) : _t(t), _type(t.type()) {}
    QPointF operator()(const QPointF& p) const {
        if (_type <= QTransform::TxScale) return {_t.m11() * p.x() + _t.dx(), _t.m22() * p.y() + _t.dy()};
        if (_type == QTransform::TxProject) return _t.map(p);
        return {_t.m11() * p.x() + _t.m21() * p.y() + _t.dx(), _t.m12() * p.x() + _t.m22() * p.y() + _t.dy()};
    }

private:
    const QTransform& _t;
    QTransform::TransformationType _type;
};

}  // namespace polygon_view_detail

using polygon_view_detail::OutlineMapper;

QPolygonF PolygonView::modelPolygon(const AbstPolygonModel& model) {
    const auto& points = *model.points();
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()) + 2);
    polygon.append(model.origin);
    for (const QPointF& p : points) polygon.append(p);
    polygon.append(model.origin);
    return polygon;
}

QPolygonF PolygonView::reduced(const QPolygonF& polygon, double step) {
    // Gathered in a buffer kept for the next call (an append per point to the polygon costs
    // more than the test), then copied at once into a polygon of the size needed.
    thread_local std::vector<QPointF> buffer;
    buffer.resize(static_cast<std::size_t>(polygon.size()));
    QPointF* out = buffer.data();
    qsizetype kept = 0;
    const QPointF* in = polygon.constData();
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& p = in[i];
        const bool last = i + 1 == polygon.size();
        if (kept == 0 || last || std::abs(p.x() - out[kept - 1].x()) + std::abs(p.y() - out[kept - 1].y()) >= step) {
            out[kept++] = p;
        }
    }
    return QPolygonF(out, out + kept);
}

std::vector<PolygonView::PixelBounds> PolygonView::blockBounds(const std::vector<QPointF>& pixels) {
    std::vector<PixelBounds> blocks;
    blocks.reserve(pixels.size() / static_cast<std::size_t>(kCullBlock) + 1);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const QPointF& p = pixels[i];
        if (i % static_cast<std::size_t>(kCullBlock) == 0) {
            blocks.push_back(PixelBounds{p.x(), p.y(), p.x(), p.y()});
            continue;
        }
        auto& b = blocks.back();
        b.left = std::min(b.left, p.x());
        b.right = std::max(b.right, p.x());
        b.top = std::min(b.top, p.y());
        b.bottom = std::max(b.bottom, p.y());
    }
    return blocks;
}

QPolygonF PolygonView::culled(const QPolygonF& polygon, const std::vector<QPointF>& pixels, const QRectF& shown,
                              const std::vector<PixelBounds>& blocks) {
    enum : unsigned { left = 1, right = 2, above = 4, below = 8 };
    const auto side = [&](qsizetype i) {
        const QPointF& p = pixels[static_cast<std::size_t>(i)];
        return (p.x() < shown.left() ? left : 0u) | (p.x() > shown.right() ? right : 0u) |
               (p.y() < shown.top() ? above : 0u) | (p.y() > shown.bottom() ? below : 0u);
    };
    if (polygon.isEmpty()) return {};
    // Gathered in a buffer kept for the next call (an append per point to the polygon costs
    // more than the test), then copied at once into a polygon of the size needed.
    thread_local std::vector<QPointF> buffer;
    buffer.resize(static_cast<std::size_t>(polygon.size()));
    QPointF* out = buffer.data();
    qsizetype kept = 0;
    const auto append = [&](const QPointF& p) { out[kept++] = p; };
    const bool useBlocks = blocks.size() * static_cast<std::size_t>(kCullBlock) >= static_cast<std::size_t>(polygon.size());
    append(polygon.front());
    qsizetype runStart = 0;
    unsigned runSides = side(0);
    for (qsizetype i = 1; i < polygon.size();) {
        if (useBlocks && i % kCullBlock == 0) {
            // The sides every point of the block lies on: a run that shares one goes on through
            // the whole block, as it would point by point.
            const PixelBounds& b = blocks[static_cast<std::size_t>(i / kCullBlock)];
            const unsigned common = (b.right < shown.left() ? left : 0u) | (b.left > shown.right() ? right : 0u) |
                                    (b.bottom < shown.top() ? above : 0u) | (b.top > shown.bottom() ? below : 0u);
            if (runSides & common) {
                runSides &= common;
                i = std::min(i + kCullBlock, polygon.size());
                continue;
            }
        }
        const unsigned sides = side(i);
        if (runSides & sides) {
            runSides &= sides;
            ++i;
            continue;
        }
        if (i - 1 != runStart) append(polygon[i - 1]);
        append(polygon[i]);
        runStart = i;
        runSides = sides;
        ++i;
    }
    if (polygon.size() - 1 != runStart) append(polygon.back());
    return QPolygonF(out, out + kept);
}

void PolygonView::transform(canvas::CanvasContext, const QTransform& sceneMatrix) {
    auto& model = *_service->model();
    // The scene matrix changes with the canvas size and rotation: map again then too.
    if (!model.dirty && sceneMatrix == _matrix) return;
    _matrix = sceneMatrix;
    // The fan mapped point by point as QTransform::map maps a polygon, without a copy of it in
    // model coordinates first.
    const auto& points = *model.points();
    const OutlineMapper toScreen(sceneMatrix);
    const QPointF origin = toScreen(model.origin);
    _screen.resize(static_cast<qsizetype>(points.size()) + 2);
    QPointF* out = _screen.data();
    *out++ = origin;
    out = std::transform(points.begin(), points.end(), out, toScreen);
    *out = origin;
    _fillOutlineZoom = -1;
    _shownFillValid = false;
    _shownRunsValid = false;
    model.dirty = false;
}

const std::vector<PolygonView::FillBand>& PolygonView::shownFill(const QPainter& painter) {
    // The rasterizer of a pixel device gives every pixel the winding number of the outline
    // around its centre, with the edges in fixed point: an edge is kept whole or left out, never
    // cut. A run of edges wholly above or below the part of the device painted crosses none of
    // its pixel rows; one wholly to the left of it adds the same winding to every pixel of a row
    // as the single edge from its first to its last point, and one wholly to the right adds
    // none. A margin of some pixels stays well clear of the rounding of the fixed-point
    // coordinates.
    constexpr double kMargin = 4;
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform toPixels = painter.deviceTransform();
    const QTransform world = painter.worldTransform();
    if (!device || engine->type() != QPaintEngine::Raster || device->devType() != QInternal::Image ||
        !toPixels.isAffine()) {
        _shownFillValid = false;
        _shownFill.assign(1, FillBand{QRect(), _fillOutline});
        return _shownFill;
    }
    const QSize size = static_cast<const QImage*>(device)->size();
    if (_shownFillValid && _shownFillPixels == toPixels && _shownFillWorld == world && _shownFillDevice == size) {
        return _shownFill;
    }
    _shownFillPixels = toPixels;
    _shownFillWorld = world;
    _shownFillDevice = size;
    _shownFillValid = true;
    _shownFill.clear();
    const OutlineMapper onDevice(toPixels);
    std::vector<QPointF> pixels(static_cast<std::size_t>(_fillOutline.size()));
    std::transform(_fillOutline.cbegin(), _fillOutline.cend(), pixels.begin(), onDevice);

    const FillBands::PixelDevice bandable = FillBands::pixelDevice(painter);
    const int rows = size.height();
    const QRectF whole = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(-kMargin, -kMargin, kMargin, kMargin);
    QPolygonF outline = culled(_fillOutline, pixels, whole);
    std::vector<int> spans;
    if (bandable.valid() && rows > 0) {
        // Edges reaching each pixel row; a row of a simple outline has about half as many spans.
        // The line through the row's pixel centres meets an even number of them, so a row that
        // only one edge reaches has no pixel inside the outline.
        std::vector<int> starts(static_cast<std::size_t>(rows) + 1, 0);
        const qsizetype n = outline.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF a = onDevice(outline[i]);
            const QPointF b = onDevice(outline[(i + 1) % n]);
            const int first = std::max(0, static_cast<int>(std::floor(std::min(a.y(), b.y()))));
            const int last = std::min(rows - 1, static_cast<int>(std::floor(std::max(a.y(), b.y()))));
            if (first > last) continue;
            ++starts[static_cast<std::size_t>(first)];
            --starts[static_cast<std::size_t>(last) + 1];
        }
        spans.resize(static_cast<std::size_t>(rows));
        int crossings = 0;
        for (int y = 0; y < rows; ++y) {
            crossings += starts[static_cast<std::size_t>(y)];
            spans[static_cast<std::size_t>(y)] = crossings / 2;
        }
    }
    const std::vector<std::pair<int, int>> bands = FillBands::rows(spans);
    if (bands.empty()) {
        _shownFill.push_back(FillBand{QRect(), std::move(outline)});
        return _shownFill;
    }
    const std::vector<PixelBounds> blocks = blockBounds(pixels);
    for (const auto& [first, end] : bands) {
        const QRect band(0, first, size.width(), end - first);
        const QRectF shown = QRectF(band).adjusted(-kMargin, -kMargin, kMargin, kMargin);
        _shownFill.push_back(FillBand{band.translated(-bandable.offset), culled(_fillOutline, pixels, shown, blocks)});
    }
    return _shownFill;
}

const std::vector<QPolygonF>& PolygonView::shownRuns(const QPainter& painter, QSizeF size) {
    const QTransform world = painter.worldTransform();
    bool invertible = false;
    const QTransform toScene = world.inverted(&invertible);
    const QPaintEngine* engine = painter.paintEngine();
    // On a pixel device only: elsewhere (a recording) the outline is kept whole.
    if (!invertible || !engine || engine->type() != QPaintEngine::Raster) {
        _shownRuns.assign(1, _screen);
        _shownRunsValid = false;
        return _shownRuns;
    }
    QRectF device(QPointF(0, 0), size);
    if (const QPaintDevice* target = painter.device()) device |= QRectF(0, 0, target->width(), target->height());
    // A margin of some pixels: where a run is cut, its end cap lies out of sight.
    const QRectF shown = toScene.mapRect(device.adjusted(-8, -8, 8, 8));
    if (_shownRunsValid && _shownRunsWorld == world && _shownRunsRect == shown) return _shownRuns;
    _shownRuns.clear();
    QPolygonF run;
    for (qsizetype i = 0; i + 1 < _screen.size(); ++i) {
        const QPointF& a = _screen[i];
        const QPointF& b = _screen[i + 1];
        const bool reaches = std::max(a.x(), b.x()) >= shown.left() && std::min(a.x(), b.x()) <= shown.right() &&
                             std::max(a.y(), b.y()) >= shown.top() && std::min(a.y(), b.y()) <= shown.bottom();
        if (!reaches) {
            if (!run.isEmpty()) _shownRuns.push_back(std::move(run));
            run = QPolygonF();
            continue;
        }
        if (run.isEmpty()) run.append(a);
        run.append(b);
    }
    if (!run.isEmpty()) _shownRuns.push_back(std::move(run));
    _shownRunsWorld = world;
    _shownRunsRect = shown;
    _shownRunsValid = true;
    return _shownRuns;
}

void PolygonView::paint(canvas::CanvasContext, QPainter& painter, QSizeF size) {
    if (!visible() || _screen.size() < 2) return;
    for (const auto& paint : _service->model()->paints) {
        // Over the kept layers under the scans, the fill joins their copy onto the device and
        // the outline waits for its turn among the fills.
        canvas::FillComposer* composer = canvas::FillComposer::of(painter);
        painter.save();
        if (paint.style == canvas::CanvasPaint::Style::fill) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(Qt::NoPen);
            painter.setBrush(paint.brush());
            const double zoom = ScreenPen::painterZoom(painter);
            if (zoom != _fillOutlineZoom) {
                _fillOutline = zoom > 0 ? reduced(_screen, 1 / zoom) : _screen;
                _fillOutlineZoom = zoom;
                _shownFillValid = false;
            }
            if (!composer || !composer->addFill(painter, _fillOutline, Qt::WindingFill)) {
                for (const FillBand& band : shownFill(painter)) {
                    FillBands::drawInBand(painter, band.clip,
                                          [&] { painter.drawPolygon(band.outline, Qt::WindingFill); });
                }
            }
        } else {
            const QPen pen = ScreenPen::pen(paint, painter);
            const auto draw = [pen](QPainter& p, const std::vector<QPolygonF>& runs) {
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                for (const QPolygonF& run : runs) p.drawPolyline(run);
            };
            const std::vector<QPolygonF>& runs = shownRuns(painter, size);
            if (composer) {
                composer->addDrawing(painter, runs, strokeReach(pen), [draw, runs](QPainter& p) { draw(p, runs); });
            } else {
                draw(painter, runs);
            }
        }
        painter.restore();
    }
}

}  // namespace app

namespace app {

double PolygonView::strokeReach(const QPen& pen) {
    // A smoothed hairline reaches a pixel beyond its line. A wider stroke reaches half its
    // width beyond it, but a miter join at a sharp turn (a spike of the trace) reaches up to its
    // miter limit times its width beyond the point of the turn before the engine bevels it.
    const double width = pen.widthF();
    return width <= 1 ? 3 : width * std::max(1.0, pen.miterLimit()) + 2;
}

bool PolygonView::addCover(canvas::RepaintCover& cover, const QTransform& toWidget) const {
    if (!visible() || _screen.size() < 2) return true;
    const double zoom = std::sqrt(std::abs(toWidget.m11() * toWidget.m22() - toWidget.m12() * toWidget.m21()));
    // The fill's outline is thinned to points about a pixel apart and is not smoothed.
    double margin = 0;
    bool fill = false;
    for (const auto& paint : _service->model()->paints) {
        if (paint.style == canvas::CanvasPaint::Style::fill) {
            fill = true;
            margin = std::max(margin, 2.0);
        } else {
            canvas::CanvasPaint screen = paint;
            screen.width = zoom > 0 ? paint.width * zoom : paint.width;
            margin = std::max(margin, strokeReach(screen.screenPen()));
        }
    }
    if (fill) {
        cover.addFill(_screen, toWidget, margin);
    } else {
        cover.addPolyline(_screen, toWidget, margin);
    }
    return true;
}

}  // namespace app
