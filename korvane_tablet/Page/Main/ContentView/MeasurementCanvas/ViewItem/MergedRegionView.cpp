#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MergedRegionView.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"

namespace app {

void MergedRegionView::rebuilt() {
    // Member i fills its outline minus the union of the later outlines.
    _fills.assign(_screen.size(), QPainterPath());
    QPainterPath later;
    for (std::size_t k = _screen.size(); k-- > 0;) {
        _fills[k] = later.isEmpty() ? _screen[k] : _screen[k].subtracted(later);
        later = later.isEmpty() ? _screen[k] : later.united(_screen[k]);
    }
    ++_outlineVersion;
}

void MergedRegionView::paintRegions(QPainter& painter, std::size_t count) const {
    const auto& members = _merged->members();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < count; ++i) {
        painter.setPen(ScreenPen::pen(members[i]->model()->edgePaint, painter));
        painter.drawPath(_screen[i]);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t i = 0; i < count && i < _fills.size(); ++i) {
        painter.fillPath(_fills[i], members[i]->model()->fillPaint.brush());
    }
    painter.restore();
}

void MergedRegionView::paint(canvas::CanvasContext, QPainter& painter, QSizeF) {
    const auto& members = _merged->members();
    const std::size_t n = std::min(members.size(), _screen.size());
    if (n == 0) return;
    // Drawing an image in place of the shapes gives the same picture only when it is blended
    // the usual way, at full opacity, on a device that is itself an image of pixels.
    const QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0) {
        _drawnValid = false;
        paintRegions(painter, n);
        return;
    }

    Paints paints;
    paints.reserve(n);
    double widest = 0;
    const QTransform world = painter.worldTransform();
    QRectF covered;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& model = *members[i]->model();
        paints.emplace_back(model.edgePaint, model.fillPaint);
        widest = std::max(widest, ScreenPen::pen(model.edgePaint, painter).widthF());
        covered |= world.mapRect(_screen[i].controlPointRect());
    }
    // Room for the edge width, its mitred corners and antialiasing.
    const double margin = 2 * std::max(widest, 1.0) + 2;
    const QRect rect = covered.adjusted(-margin, -margin, margin, margin).toAlignedRect() &
                       QRect(0, 0, device->width(), device->height());
    const qreal ratio = device->devicePixelRatioF();

    const bool same = _drawnValid && _drawnVersion == _outlineVersion && _drawnRect == rect &&
                      _drawnWorld == world && _drawnPixelRatio == ratio && _drawnPaints == paints;
    if (!same) {
        _drawnValid = true;
        _drawnVersion = _outlineVersion;
        _drawnRect = rect;
        _drawnWorld = world;
        _drawnPixelRatio = ratio;
        _drawnPaints = std::move(paints);
        _drawn = QImage();
        if (!rect.isEmpty()) {
            _drawn = QImage(QSize(static_cast<int>(std::ceil(rect.width() * ratio)),
                                  static_cast<int>(std::ceil(rect.height() * ratio))),
                            QImage::Format_ARGB32_Premultiplied);
            _drawn.setDevicePixelRatio(ratio);
            _drawn.fill(Qt::transparent);
            QPainter drawer(&_drawn);
            drawer.setTransform(world * QTransform::fromTranslate(-rect.x(), -rect.y()));
            paintRegions(drawer, n);
        }
    }
    if (_drawn.isNull()) return;
    painter.save();
    painter.resetTransform();
    painter.drawImage(rect.topLeft(), _drawn);
    painter.restore();
}

}  // namespace app
