/*
 * Builds the background layer from the canvas state and the global range values. Each repaint
 * works out radii and angles, writes them into three long-lived arc services, wraps these in new
 * views and then notifies the listeners. Without a valid drawing context it changes nothing and
 * returns false.
 */
#include "Painter/Compound/BackgroundPaintController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <QPainter>

#include "Model/CanvasGeometryValues.h"
#include "Painter/Element/ArcView.h"
#include "Painter/Element/BackgroundView.h"

namespace canvas {

BackgroundPaintController::BackgroundPaintController(std::shared_ptr<CanvasStateNotifier> canvasState)
    : _canvasState(std::move(canvasState)) {}

bool BackgroundPaintController::repaint(bool) {
    if (!isContextValid()) return false;
    const QPointF c = _canvasState->center();
    const double r = std::min(c.x(), c.y());
    const double sweep = CanvasGeometryValues::fieldOfView() * std::numbers::pi / 180.0;
    // The sector is centred on 3π/2: a field of view of 90° starts at 225° and ends at 315°,
    // before the preview rotation is added.
    const double start = 3 * std::numbers::pi / 2 - sweep / 2 + _canvasState->previewRotation();
    const int maxRange = CanvasGeometryValues::maxRange();
    // Without a maximum range the two ranges have no scale: those shapes are not drawn.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ranges scale linearly to the radius: with r = 300, an area range of 4000 and a maximum of
    // 10000 the area radius is 120.
    const double areaRadius = maxRange > 0 ? r * CanvasGeometryValues::areaRange() / maxRange : nan;
    const double minimumRadius = maxRange > 0 ? r * CanvasGeometryValues::minRange() / maxRange : nan;
    const CanvasPaint gridPaint{QColor::fromRgba(kGridColor), CanvasPaint::Style::stroke, 1, Qt::FlatCap};
    const CanvasPaint framePaint{QColor::fromRgba(kFrameColor), CanvasPaint::Style::stroke, 0, Qt::FlatCap};

    // The view holds the state weakly, so it does not keep the state alive and falls back to the
    // identity matrix once that is gone.
    std::weak_ptr<CanvasStateNotifier> weakState = _canvasState;
    auto view = std::make_shared<BackgroundView>(
        [weakState] {
            auto state = weakState.lock();
            return state ? state->viewPortTransformation().value() : QTransform();
        },
        maxRange, gridPaint, framePaint);

    if (!_fieldOfView) {
        const auto fill = [](QRgb color) { return CanvasPaint{QColor::fromRgba(color), CanvasPaint::Style::fill, 0, Qt::FlatCap}; };
        _fieldOfView = std::make_shared<ArcService>(r, start, sweep, fill(kFieldOfViewColor));
        _area = std::make_shared<ArcService>(areaRadius, start, sweep, fill(kAreaColor));
        _minimumRange = std::make_shared<ArcService>(minimumRadius, 0, 2 * std::numbers::pi, fill(kMinimumRangeColor));
    } else {
        // The services are changed in place, so holders of the pointers from the accessors see the
        // new dimensions.
        _fieldOfView->radius = r;
        _fieldOfView->startAngle = start;
        _fieldOfView->sweepAngle = sweep;
        _area->radius = areaRadius;
        _area->startAngle = start;
        _area->sweepAngle = sweep;
        _minimumRange->radius = minimumRadius;
    }
    // List order is paint order: the grid comes last and lies over the filled shapes.
    setItems({std::make_shared<ArcView>(_fieldOfView), std::make_shared<ArcView>(_area),
              std::make_shared<ArcView>(_minimumRange), view});
    _gridMaxRange = maxRange;
    setPaintFunction([](CanvasContext context, QPainter& painter, QSizeF size, const ViewItems& items) {
        for (const auto& item : items) {
            if (item && item->visible()) item->paint(context, painter, size);
        }
    });
    notifyListeners();
    return true;
}

}  // namespace canvas
