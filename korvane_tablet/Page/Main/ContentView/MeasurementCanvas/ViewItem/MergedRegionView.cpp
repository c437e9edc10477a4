#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MergedRegionView.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "Page/Main/ContentView/MeasurementCanvas/DrawablePath.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionModel.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"

namespace app {

namespace merged_region_view_detail {
// Translations beyond this many pixels are not split into whole and fractional pixels.
constexpr double kMostShift = 1 << 24;
// An outline whose bounds are this many times the device's width or height is cut to the device
// before its edges are stroked.
constexpr double kCutBeyond = 4;

// Edge by edge of `keep` (Sutherland-Hodgman).
std::optional<QPainterPath> polygonsCutTo(const QPainterPath& path, const QRectF& keep) {
    QPainterPath result;
    result.setFillRule(path.fillRule());
    std::vector<QPointF> polygon;
    std::vector<QPointF> cut;
    const auto cutBy = [&](auto inside, auto crossing) {
        cut.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const QPointF from = polygon[i == 0 ? polygon.size() - 1 : i - 1];
            const QPointF to = polygon[i];
            const bool fromIn = inside(from);
            const bool toIn = inside(to);
            if (toIn) {
                if (!fromIn) cut.push_back(crossing(from, to));
                cut.push_back(to);
            } else if (fromIn) {
                cut.push_back(crossing(from, to));
            }
        }
        polygon.swap(cut);
    };
    const auto atX = [](double x) {
        return [x](QPointF a, QPointF b) { return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x())); };
    };
    const auto atY = [](double y) {
        return [y](QPointF a, QPointF b) { return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y); };
    };
    const auto flush = [&] {
        if (polygon.size() >= 2 && polygon.front() == polygon.back()) polygon.pop_back();
        if (polygon.size() >= 3) {
            cutBy([&](QPointF p) { return p.x() >= keep.left(); }, atX(keep.left()));
            cutBy([&](QPointF p) { return p.x() <= keep.right(); }, atX(keep.right()));
            cutBy([&](QPointF p) { return p.y() >= keep.top(); }, atY(keep.top()));
            cutBy([&](QPointF p) { return p.y() <= keep.bottom(); }, atY(keep.bottom()));
            if (polygon.size() >= 3) {
                result.moveTo(polygon.front());
                for (std::size_t i = 1; i < polygon.size(); ++i) result.lineTo(polygon[i]);
                result.closeSubpath();
            }
        }
        polygon.clear();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            flush();
        } else if (!e.isLineTo()) {
            return std::nullopt;
        }
        polygon.emplace_back(e.x, e.y);
    }
    flush();
    return result;
}

}  // namespace merged_region_view_detail

using namespace merged_region_view_detail;

void MergedRegionView::rebuilt() {
    // Member i fills its outline minus the later outlines. Outlines drawn from per-step ranges on
    // one layer's steps are cut step by step: on each step a member fills its range less the later
    // ranges, which is exact and quick. Other outlines are cut with path booleans, which are
    // costly on outlines of a few hundred elements: they are made on the outlines as the models
    // hold them and only mapped to the screen here. Either way a pan or zoom maps the fills again,
    // and an edit redoes only the members from the last changed outline down (the later ones are
    // as they were).
    const auto& members = _merged->members();
    const std::size_t n = std::min(members.size(), _screen.size());
    std::vector<const RegionModel::StepSource*> sources(n, nullptr);
    bool bySteps = n > 0;
    for (std::size_t k = 0; k < n; ++k) {
        sources[k] = members[k]->model()->stepSource().get();
        bySteps = bySteps && sources[k] != nullptr && sources[k]->geometry == sources[0]->geometry;
    }
    const auto sameAsBefore = [&](std::size_t k) {
        const RegionModel& model = *members[k]->model();
        if (bySteps && _modelSources[k]) {
            return _modelSources[k]->geometry == sources[k]->geometry && _modelSources[k]->ranges == sources[k]->ranges;
        }
        return !_modelSources[k] && _modelOutlines[k] == model.rawPath();
    };
    std::size_t changed = n;  // members [changed, n) are as they were
    const bool resized = _modelOutlines.size() != n || _bySteps != bySteps;
    if (!resized) {
        while (changed > 0 && sameAsBefore(changed - 1)) --changed;
    }
    _bySteps = bySteps;
    _modelOutlines.resize(n);
    _modelSources.resize(n);
    _modelFills.resize(n);
    _laterUnions.resize(n);
    std::vector<const qor::RangeList*> later;
    for (std::size_t k = changed; k-- > 0;) {
        const RegionModel& model = *members[k]->model();
        _modelOutlines[k] = model.rawPath();
        if (bySteps) {
            _modelSources[k] = model.stepSource();
            later.clear();
            for (std::size_t j = k + 1; j < n; ++j) later.push_back(&sources[j]->ranges);
            _modelFills[k] = later.empty() ? _modelOutlines[k]
                                           : DrawablePath::uncoveredField(sources[k]->geometry, sources[k]->ranges, later);
            _laterUnions[k] = QPainterPath();
            continue;
        }
        _modelSources[k] = nullptr;
        // The union of the outlines after member k, none for the last.
        const QPainterPath laterUnion = k + 1 < n ? _laterUnions[k + 1] : QPainterPath();
        _modelFills[k] = laterUnion.isEmpty() ? _modelOutlines[k] : _modelOutlines[k].subtracted(laterUnion);
        _laterUnions[k] = laterUnion.isEmpty() ? _modelOutlines[k] : laterUnion.united(_modelOutlines[k]);
    }
    _fills.assign(_screen.size(), QPainterPath());
    for (std::size_t k = 0; k < n; ++k) _fills[k] = _matrix.map(_modelFills[k]);
    // The kept drawing stays good while the outlines and their transformation are as drawn.
    if (changed > 0 || resized || !_fillsMatrixValid || _fillsMatrix != _matrix) ++_outlineVersion;
    _fillsMatrix = _matrix;
    _fillsMatrixValid = true;
}

void MergedRegionView::paintRegions(QPainter& painter, std::size_t count) const {
    const auto& members = _merged->members();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // Only where the drawing lands straight in pixels: a recording keeps the whole outlines.
    const bool raster = painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster;
    const QPaintDevice* device = painter.device();
    const QTransform world = painter.worldTransform();
    for (std::size_t i = 0; i < count; ++i) {
        const QPen pen = ScreenPen::pen(members[i]->model()->edgePaint, painter);
        painter.setPen(pen);
        // A stroke walks every edge at its full length on the device, inside the painted part or
        // not: at a high zoom a region's edges run for hundreds of thousands of pixels and one
        // stroke took a tenth of a second. An outline far larger than the device is cut to the
        // device and a margin wider than any stroke and its mitred corners first; within the
        // device it has the same edges, and the cut runs where no stroke reaches.
        if (raster && device != nullptr && world.isAffine()) {
            const double margin = 4 * std::max(pen.widthF(), 1.0) + 8;
            const QRectF keep =
                QRectF(0, 0, device->width(), device->height()).adjusted(-margin, -margin, margin, margin);
            const QRectF bounds = world.mapRect(_screen[i].controlPointRect());
            if (bounds.width() > kCutBeyond * keep.width() || bounds.height() > kCutBeyond * keep.height()) {
                const QPainterPath onDevice = world.map(_screen[i]);
                std::optional<QPainterPath> cut = polygonsCutTo(onDevice, keep);
                if (!cut) {
                    QPainterPath kept;
                    kept.addRect(keep);
                    cut = onDevice.intersected(kept);
                }
                painter.save();
                painter.resetTransform();
                painter.drawPath(*cut);
                painter.restore();
                continue;
            }
        }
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

    const QTransform world = painter.worldTransform();
    const qreal ratio = device->devicePixelRatioF();
    // Shapes moved by whole device pixels are the same pixels moved: the drawing is made for the
    // painter's transformation without the whole pixels of its translation, and placed where
    // they put it. The translation is split only where whole logical pixels are whole device
    // pixels and a translation moves every point alike.
    QPoint whole(0, 0);
    if (world.isAffine() && ratio == std::floor(ratio) && std::abs(world.dx()) < kMostShift &&
        std::abs(world.dy()) < kMostShift) {
        whole = QPoint(static_cast<int>(std::floor(world.dx())), static_cast<int>(std::floor(world.dy())));
    }
    const QTransform base(world.m11(), world.m12(), world.m13(), world.m21(), world.m22(), world.m23(),
                          world.dx() - whole.x(), world.dy() - whole.y(), world.m33());

    Paints paints;
    paints.reserve(n);
    double widest = 0;
    QRectF covered;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& model = *members[i]->model();
        paints.emplace_back(model.edgePaint, model.fillPaint);
        widest = std::max(widest, ScreenPen::pen(model.edgePaint, painter).widthF());
        covered |= base.mapRect(_screen[i].controlPointRect());
    }
    // Room for the edge width, its mitred corners and antialiasing.
    const double margin = 2 * std::max(widest, 1.0) + 2;
    const QRect shapes = covered.adjusted(-margin, -margin, margin, margin).toAlignedRect();
    // The part of the device the painter shows, in the drawing's coordinates.
    const QRect shown = QRect(0, 0, device->width(), device->height()).translated(-whole);
    const QRect needed = shapes & shown;
    if (needed.isEmpty()) return;

    const bool same = _drawnValid && _drawnVersion == _outlineVersion && _drawnWorld == base &&
                      _drawnPixelRatio == ratio && _drawnPaints == paints;
    if (!same || !_drawnRect.contains(needed)) {
        // A pan keeps drawing from the same image while the view stays within a margin around
        // the part of the device it showed when drawn.
        const QRect rect =
            shapes & shown.adjusted(-shown.width() / 4, -shown.height() / 4, shown.width() / 4, shown.height() / 4);
        _drawnValid = true;
        _drawnVersion = _outlineVersion;
        _drawnRect = rect;
        _drawnWorld = base;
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
            drawer.setTransform(base * QTransform::fromTranslate(-rect.x(), -rect.y()));
            paintRegions(drawer, n);
        }
    }
    if (_drawn.isNull()) return;
    // The part needed, read in place from the drawing.
    const QRect source = needed.translated(-_drawnRect.topLeft());
    const QRect pixels(static_cast<int>(source.x() * ratio), static_cast<int>(source.y() * ratio),
                       static_cast<int>(std::ceil(source.width() * ratio)),
                       static_cast<int>(std::ceil(source.height() * ratio)));
    const QRect part = pixels & _drawn.rect();
    if (part.isEmpty()) return;
    QImage piece(_drawn.constScanLine(part.y()) + part.x() * 4, part.width(), part.height(), _drawn.bytesPerLine(),
                 _drawn.format());
    piece.setDevicePixelRatio(ratio);
    painter.save();
    painter.resetTransform();
    painter.drawImage(needed.topLeft() + whole, piece);
    painter.restore();
}

}  // namespace app
