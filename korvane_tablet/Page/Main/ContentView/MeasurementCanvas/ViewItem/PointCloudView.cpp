#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PointCloudView.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/FillBands.h"
#include "Painter/Element/RepaintCover.h"

namespace app {

void PointCloudView::transform(canvas::CanvasContext, const QTransform& sceneMatrix) {
    if (sceneMatrix == _matrix) return;
    _matrix = sceneMatrix;
    _service->model()->dirty = true;
}

void PointCloudView::paint(canvas::CanvasContext, QPainter& painter, QSizeF size) {
    auto& model = *_service->model();
    // The part of the scene the painter shows, with a margin of a few pixels; squares wholly
    // outside it are left out on a pixel device (a recording keeps every square).
    const QTransform world = painter.worldTransform();
    bool invertible = false;
    const QTransform toScene = world.inverted(&invertible);
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster) invertible = false;
    QRectF device(QPointF(0, 0), size);
    if (const QPaintDevice* target = painter.device()) {
        device |= QRectF(0, 0, target->width(), target->height());
    }
    const QRectF shown = invertible ? toScene.mapRect(device.adjusted(-4, -4, 4, 4)) : QRectF();
    const QTransform toPixels = painter.deviceTransform();
    const FillBands::PixelDevice pixels = invertible ? FillBands::pixelDevice(painter) : FillBands::PixelDevice{};
    const QSize pixelRows = pixels.size;
    if (model.dirty || !_cached || world != _squaresWorld || toPixels != _squaresPixels ||
        !_squaresShown.contains(shown) || pixelRows != _squaresDevice) {
        // An unsmoothed fill colours the pixels whose centres lie inside the squares: a square
        // around no pixel centre, or around centres other squares surely colour, changes no
        // pixel and is left out too (a zoomed-out scan has many squares smaller than a pixel).
        // The margin is well above the rounding of the fill's fixed-point coordinates.
        constexpr double kMargin = 1.0 / 16;
        constexpr int kMostCentresChecked = 16;
        const bool upright = _matrix.type() <= QTransform::TxScale && toPixels.type() <= QTransform::TxScale;
        std::unordered_set<quint64> surelyColoured;
        const auto key = [](int x, int y) {
            return (static_cast<quint64>(static_cast<quint32>(x)) << 32) | static_cast<quint32>(y);
        };
        struct Square {
            QPointF a, b, c, d;
            // Pixel rows whose centres it may hold.
            int firstRow, lastRow;
        };
        std::vector<Square> kept;
        const auto& points = *model.points();
        kept.reserve(points.size());
        const double h = model.dotSize;
        // Each corner mapped by the scene matrix, as mapping the square as one polygon does.
        for (const QPointF& p : points) {
            const QPointF a = _matrix.map(QPointF(p.x() - h, p.y() - h));
            const QPointF b = _matrix.map(QPointF(p.x() + h, p.y() - h));
            const QPointF c = _matrix.map(QPointF(p.x() + h, p.y() + h));
            const QPointF d = _matrix.map(QPointF(p.x() - h, p.y() + h));
            int y0 = 0;
            int y1 = -1;
            if (invertible) {
                const double left = std::min({a.x(), b.x(), c.x(), d.x()});
                const double right = std::max({a.x(), b.x(), c.x(), d.x()});
                const double top = std::min({a.y(), b.y(), c.y(), d.y()});
                const double bottom = std::max({a.y(), b.y(), c.y(), d.y()});
                if (right < shown.left() || left > shown.right() || bottom < shown.top() || top > shown.bottom()) {
                    continue;
                }
                const QRectF box = toPixels.mapRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
                // Centres k + 0.5 that may lie inside, and those that surely do.
                const int x0 = static_cast<int>(std::ceil(box.left() - kMargin - 0.5));
                const int x1 = static_cast<int>(std::floor(box.right() + kMargin - 0.5));
                y0 = static_cast<int>(std::ceil(box.top() - kMargin - 0.5));
                y1 = static_cast<int>(std::floor(box.bottom() + kMargin - 0.5));
                if (x1 < x0 || y1 < y0) continue;
                if (upright && (x1 - x0 + 1) * (y1 - y0 + 1) <= kMostCentresChecked) {
                    bool covered = true;
                    for (int y = y0; y <= y1 && covered; ++y) {
                        for (int x = x0; x <= x1 && covered; ++x) covered = surelyColoured.count(key(x, y)) > 0;
                    }
                    if (covered) continue;
                    const int sx1 = static_cast<int>(std::floor(box.right() - kMargin - 0.5));
                    const int sy1 = static_cast<int>(std::floor(box.bottom() - kMargin - 0.5));
                    for (int y = static_cast<int>(std::ceil(box.top() + kMargin - 0.5)); y <= sy1; ++y) {
                        for (int x = static_cast<int>(std::ceil(box.left() + kMargin - 0.5)); x <= sx1; ++x) {
                            surelyColoured.insert(key(x, y));
                        }
                    }
                }
            }
            kept.push_back(Square{a, b, c, d, y0, y1});
        }
        const auto addSquare = [](QPainterPath& path, const Square& square) {
            path.moveTo(square.a);
            path.lineTo(square.b);
            path.lineTo(square.c);
            path.lineTo(square.d);
            path.lineTo(square.a);
            path.closeSubpath();
        };
        const auto newPath = [](std::size_t squares) {
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            path.reserve(static_cast<int>(squares) * 5);
            return path;
        };

        // Squares in their pixel rows: the rasterizer gives the pixels under a square's edges
        // spans of their own, so a row holds about two spans for each square that reaches it.
        _bands.clear();
        std::vector<std::pair<int, int>> rows;
        if (pixels.valid() && pixels.size.height() > 0) {
            const int height = pixels.size.height();
            std::vector<int> starts(static_cast<std::size_t>(height) + 1, 0);
            for (const Square& square : kept) {
                const int first = std::max(square.firstRow, 0);
                const int last = std::min(square.lastRow, height - 1);
                if (first > last) continue;
                ++starts[static_cast<std::size_t>(first)];
                --starts[static_cast<std::size_t>(last) + 1];
            }
            std::vector<int> spans(static_cast<std::size_t>(height));
            int running = 0;
            for (int y = 0; y < height; ++y) {
                running += starts[static_cast<std::size_t>(y)];
                spans[static_cast<std::size_t>(y)] = 2 * running;
            }
            rows = FillBands::rows(spans);
        }
        if (rows.empty()) {
            QPainterPath squares = newPath(kept.size());
            for (const Square& square : kept) addSquare(squares, square);
            _bands.push_back(SquareBand{QRect(), std::move(squares)});
        } else {
            // Each square goes to every band its rows reach; the band's clip keeps each pixel
            // to one band.
            std::vector<int> bandOfRow(static_cast<std::size_t>(pixels.size.height()), -1);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                for (int y = rows[i].first; y < rows[i].second; ++y) {
                    bandOfRow[static_cast<std::size_t>(y)] = static_cast<int>(i);
                }
                const QRect clip(0, rows[i].first, pixels.size.width(), rows[i].second - rows[i].first);
                _bands.push_back(SquareBand{clip.translated(-pixels.offset), newPath(0)});
            }
            for (const Square& square : kept) {
                const int first = std::max(square.firstRow, 0);
                const int last = std::min(square.lastRow, pixels.size.height() - 1);
                int previous = -1;
                for (int y = first; y <= last; ++y) {
                    const int band = bandOfRow[static_cast<std::size_t>(y)];
                    if (band < 0 || band == previous) continue;
                    addSquare(_bands[static_cast<std::size_t>(band)].squares, square);
                    previous = band;
                }
            }
        }
        _squaresWorld = world;
        _squaresPixels = toPixels;
        _squaresDevice = pixelRows;
        _squaresShown = invertible ? toScene.mapRect(device.adjusted(-64, -64, 64, 64)) : QRectF();
        _cached = true;
    }
    model.dirty = false;
    if (!visible()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const SquareBand& band : _bands) {
        FillBands::drawInBand(painter, band.clip, [&] { painter.fillPath(band.squares, model.paint.brush()); });
    }
    painter.restore();
}

}  // namespace app

namespace app {

bool PointCloudView::addCover(canvas::RepaintCover& cover, const QTransform& toWidget) const {
    if (!visible()) return true;
    const auto& model = *_service->model();
    // Each square's corners lie within these distances of its centre on the widget.
    const QTransform t = _matrix * toWidget;
    const double h = model.dotSize;
    const double dx = (std::abs(t.m11()) + std::abs(t.m21())) * h + 1;
    const double dy = (std::abs(t.m12()) + std::abs(t.m22())) * h + 1;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    for (const QPointF& p : *model.points()) {
        const QPointF c = t.map(p);
        cover.addBox(c.x() - dx, c.y() - dy, c.x() + dx, c.y() + dy);
    }
    return true;
}

}  // namespace app
