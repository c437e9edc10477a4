#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PointCloudView.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <unordered_set>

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
    if (model.dirty || !_cached || world != _squaresWorld || toPixels != _squaresPixels ||
        !_squaresShown.contains(shown)) {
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
        QPainterPath squares;
        squares.setFillRule(Qt::WindingFill);
        const auto& points = *model.points();
        squares.reserve(static_cast<int>(points.size()) * 5);
        const double h = model.dotSize;
        // Each corner mapped by the scene matrix, as mapping the square as one polygon does.
        for (const QPointF& p : points) {
            const QPointF a = _matrix.map(QPointF(p.x() - h, p.y() - h));
            const QPointF b = _matrix.map(QPointF(p.x() + h, p.y() - h));
            const QPointF c = _matrix.map(QPointF(p.x() + h, p.y() + h));
            const QPointF d = _matrix.map(QPointF(p.x() - h, p.y() + h));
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
                const int y0 = static_cast<int>(std::ceil(box.top() - kMargin - 0.5));
                const int y1 = static_cast<int>(std::floor(box.bottom() + kMargin - 0.5));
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
            squares.moveTo(a);
            squares.lineTo(b);
            squares.lineTo(c);
            squares.lineTo(d);
            squares.lineTo(a);
            squares.closeSubpath();
        }
        _squares = std::move(squares);
        _squaresWorld = world;
        _squaresPixels = toPixels;
        _squaresShown = invertible ? toScene.mapRect(device.adjusted(-64, -64, 64, 64)) : QRectF();
        _cached = true;
    }
    model.dirty = false;
    if (!visible()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(_squares, model.paint.brush());
    painter.restore();
}

}  // namespace app
