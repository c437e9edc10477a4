#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PointCloudView.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/FillBands.h"
#include "Painter/Element/RepaintCover.h"

namespace app {

namespace point_cloud_detail {

// Maps points as QTransform::map does, with the formula of the matrix's type, without its
// dispatch per point.
class PointMapper {
public:
    explicit PointMapper(const QTransform& t) : _t(t), _type(t.type()) {}
    QPointF operator()(double x, double y) const {
        if (_type <= QTransform::TxScale) return {_t.m11() * x + _t.dx(), _t.m22() * y + _t.dy()};
        if (_type == QTransform::TxProject) return _t.map(QPointF(x, y));
        return {_t.m11() * x + _t.m21() * y + _t.dx(), _t.m12() * x + _t.m22() * y + _t.dy()};
    }

private:
    const QTransform& _t;
    QTransform::TransformationType _type;
};

// Pixels within a rectangle, one bit each; pixels outside it are never held.
class PixelSet {
public:
    explicit PixelSet(const QRect& area) : _area(area) {
        if (!_area.isValid() || static_cast<long long>(_area.width()) * _area.height() > kMostPixels) _area = QRect();
        if (_area.isValid()) _bits.assign(static_cast<std::size_t>(_area.width()) * _area.height() / 64 + 1, 0);
    }
    bool has(int x, int y) const {
        if (!_area.contains(x, y)) return false;
        const std::size_t i = index(x, y);
        return (_bits[i / 64] >> (i % 64)) & 1u;
    }
    void add(int x, int y) {
        if (!_area.contains(x, y)) return;
        const std::size_t i = index(x, y);
        _bits[i / 64] |= std::uint64_t{1} << (i % 64);
    }

private:
    static constexpr long long kMostPixels = 64LL * 1024 * 1024;
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y - _area.top()) * static_cast<std::size_t>(_area.width()) +
               static_cast<std::size_t>(x - _area.left());
    }
    QRect _area;
    std::vector<std::uint64_t> _bits;
};

}  // namespace point_cloud_detail

using point_cloud_detail::PixelSet;
using point_cloud_detail::PointMapper;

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
    const bool upright = _matrix.type() <= QTransform::TxScale && toPixels.type() <= QTransform::TxScale;
    if (invertible && pixels.valid() && upright &&
        (model.dirty || !_pixelRectsValid || toPixels != _pixelRectsPixels || pixelRows != _pixelRectsDevice ||
         pixels.offset != _pixelRectsOffset)) {
        // Upright on a pixel device: the pixels the squares colour, filled as rectangles.
        auto rects = squarePixels(*model.points(), model.dotSize, _matrix, toPixels, pixelRows);
        _pixelRectsValid = rects.has_value();
        if (rects) {
            _pixelRects = std::move(*rects);
            for (QRect& r : _pixelRects) r.translate(-pixels.offset);
            _pixelRectsPixels = toPixels;
            _pixelRectsDevice = pixelRows;
            _pixelRectsOffset = pixels.offset;
            _cached = false;
        }
    }
    if (invertible && pixels.valid() && upright && _pixelRectsValid) {
        model.dirty = false;
        if (!visible() || _pixelRects.empty()) return;
        painter.save();
        painter.resetTransform();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(model.paint.brush());
        painter.drawRects(_pixelRects.data(), static_cast<int>(_pixelRects.size()));
        painter.restore();
        return;
    }
    if (model.dirty || !_cached || world != _squaresWorld || toPixels != _squaresPixels ||
        !_squaresShown.contains(shown) || pixelRows != _squaresDevice) {
        // An unsmoothed fill colours the pixels whose centres lie inside the squares: a square
        // around no pixel centre, or around centres other squares surely colour, changes no
        // pixel and is left out too (a zoomed-out scan has many squares smaller than a pixel).
        // The margin is well above the rounding of the fill's fixed-point coordinates.
        constexpr double kMargin = 1.0 / 16;
        constexpr int kMostCentresChecked = 16;
        // Pixels surely coloured, among those of the part shown (squares elsewhere are left out).
        PixelSet surelyColoured(upright && invertible ? toPixels.mapRect(shown).toAlignedRect().adjusted(-2, -2, 2, 2)
                                                      : QRect());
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
        const PointMapper intoScene(_matrix);
        for (const QPointF& p : points) {
            const QPointF a = intoScene(p.x() - h, p.y() - h);
            const QPointF b = intoScene(p.x() + h, p.y() - h);
            const QPointF c = intoScene(p.x() + h, p.y() + h);
            const QPointF d = intoScene(p.x() - h, p.y() + h);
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
                        for (int x = x0; x <= x1 && covered; ++x) covered = surelyColoured.has(x, y);
                    }
                    if (covered) continue;
                    const int sx1 = static_cast<int>(std::floor(box.right() - kMargin - 0.5));
                    const int sy1 = static_cast<int>(std::floor(box.bottom() - kMargin - 0.5));
                    for (int y = static_cast<int>(std::ceil(box.top() + kMargin - 0.5)); y <= sy1; ++y) {
                        for (int x = static_cast<int>(std::ceil(box.left() + kMargin - 0.5)); x <= sx1; ++x) {
                            surelyColoured.add(x, y);
                        }
                    }
                }
            }
            kept.push_back(Square{a, b, c, d, y0, y1});
        }
        // The four corners and back as one polygon: the same elements as a move and four lines
        // (which leave out a point equal to the last one), added at once.
        QPolygonF corners(5);
        const auto addSquare = [&corners](QPainterPath& path, const Square& square) {
            if (square.a == square.b || square.b == square.c || square.c == square.d || square.d == square.a) {
                path.moveTo(square.a);
                path.lineTo(square.b);
                path.lineTo(square.c);
                path.lineTo(square.d);
                path.lineTo(square.a);
            } else {
                corners[0] = square.a;
                corners[1] = square.b;
                corners[2] = square.c;
                corners[3] = square.d;
                corners[4] = square.a;
                path.addPolygon(corners);
            }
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
        _pixelRectsValid = false;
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

std::optional<std::vector<QRect>> PointCloudView::squarePixels(const std::vector<QPointF>& points, double halfSide,
                                                               const QTransform& matrix, const QTransform& toPixels,
                                                               QSize device) {
    const int width = std::max(0, device.width());
    const int height = std::max(0, device.height());
    // The largest whole number not above v, for v well within the range of int.
    const auto floorOf = [](double v) {
        const int i = static_cast<int>(v);
        return i > v ? i - 1 : i;
    };
    // The first pixel whose centre lies past `edge` (on the 1/64 grid), within [0, limit]; the
    // edge lies within a pixel of the device.
    const auto firstPast = [&floorOf](double edge, int limit) {
        const int grid = floorOf(edge * 64 + 0.5);
        return std::clamp(floorOf(grid / 64.0 - 0.5) + 1, 0, limit);
    };
    // The pixels coloured, a bit each, row by row.
    const std::size_t words = (static_cast<std::size_t>(width) + 63) / 64;
    std::vector<std::uint64_t> bits(words * static_cast<std::size_t>(height), 0);
    long long rows = 0;
    const PointMapper intoScene(matrix);
    const PointMapper onDevice(toPixels);
    for (const QPointF& p : points) {
        const QPointF a = intoScene(p.x() - halfSide, p.y() - halfSide);
        const QPointF c = intoScene(p.x() + halfSide, p.y() + halfSide);
        const QPointF da = onDevice(a.x(), a.y());
        const QPointF dc = onDevice(c.x(), c.y());
        // Squares off the device (and corners that are not numbers) colour nothing.
        const double l = std::min(da.x(), dc.x());
        const double r = std::max(da.x(), dc.x());
        const double t = std::min(da.y(), dc.y());
        const double b = std::max(da.y(), dc.y());
        if (!(r >= -1 && l <= width + 1 && b >= -1 && t <= height + 1)) continue;
        const int left = firstPast(std::max(l, -1.0), width);
        const int right = firstPast(std::min(r, width + 1.0), width);
        const int top = firstPast(std::max(t, -1.0), height);
        const int bottom = firstPast(std::min(b, height + 1.0), height);
        if (left >= right || top >= bottom) continue;
        rows += bottom - top;
        if (rows > kMostSquareRows) return std::nullopt;
        const std::size_t first = static_cast<std::size_t>(left) / 64;
        const std::size_t last = static_cast<std::size_t>(right - 1) / 64;
        const std::uint64_t firstMask = ~std::uint64_t{0} << (left % 64);
        const std::uint64_t lastMask = ~std::uint64_t{0} >> (63 - (right - 1) % 64);
        for (int y = top; y < bottom; ++y) {
            std::uint64_t* row = bits.data() + static_cast<std::size_t>(y) * words;
            if (first == last) {
                row[first] |= firstMask & lastMask;
                continue;
            }
            row[first] |= firstMask;
            for (std::size_t w = first + 1; w < last; ++w) row[w] = ~std::uint64_t{0};
            row[last] |= lastMask;
        }
    }
    // Each row's runs of coloured pixels; equal runs one under the other make one rectangle.
    std::vector<QRect> rects;
    std::vector<std::size_t> open;  // rectangles reaching the row above, left to right
    std::vector<std::size_t> nextOpen;
    for (int y = 0; y < height; ++y) {
        const std::uint64_t* row = bits.data() + static_cast<std::size_t>(y) * words;
        nextOpen.clear();
        std::size_t above = 0;
        std::size_t w = 0;
        std::uint64_t word = words > 0 ? row[0] : 0;
        while (w < words) {
            if (word == 0) {
                if (++w < words) word = row[w];
                continue;
            }
            // A run from its first set bit to the next clear one.
            const int left = static_cast<int>(w * 64) + std::countr_zero(word);
            word = ~word & (~std::uint64_t{0} << (left % 64));
            while (word == 0 && ++w < words) word = ~row[w];
            const int right = w < words ? static_cast<int>(w * 64) + std::countr_zero(word) : width;
            if (w < words) word = ~word & (~std::uint64_t{0} << (right % 64));
            while (above < open.size() && rects[open[above]].left() < left) ++above;
            if (above < open.size() && rects[open[above]].left() == left && rects[open[above]].right() + 1 == right) {
                rects[open[above]].setBottom(y);
                nextOpen.push_back(open[above]);
            } else {
                rects.emplace_back(left, y, right - left, 1);
                nextOpen.push_back(rects.size() - 1);
            }
        }
        open.swap(nextOpen);
    }
    return rects;
}

}  // namespace app

namespace app {

bool PointCloudView::addCover(canvas::RepaintCover& cover, const QTransform& toWidget) const {
    if (!visible()) return true;
    const auto& model = *_service->model();
    // Each square's corners lie within these distances of its centre on the widget.
    const QTransform t = _matrix * toWidget;
    if (!t.isAffine()) return false;
    const double h = std::abs(model.dotSize);
    const double dx = (std::abs(t.m11()) + std::abs(t.m21())) * h + 1;
    const double dy = (std::abs(t.m12()) + std::abs(t.m22())) * h + 1;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    for (const QPointF& p : *model.points()) {
        const double x = t.m11() * p.x() + t.m21() * p.y() + t.dx();
        const double y = t.m12() * p.x() + t.m22() * p.y() + t.dy();
        cover.addBox(x - dx, y - dy, x + dx, y + dy);
    }
    return true;
}

}  // namespace app
