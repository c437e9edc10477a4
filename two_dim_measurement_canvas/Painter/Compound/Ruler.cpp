/*
 * Paints one ruler in two passes, the scale and then its values, both from a single grid worked
 * out afresh in each paint. Changes in the transform of its orientation, or in the background
 * controller if there is one, only schedule an update. paintEvent then reads the current state
 * through the controller, so nothing of the grid is kept between paints.
 */
#include "Painter/Compound/Ruler.h"

#include <QPainter>

#include "Model/CanvasGeometryValues.h"
#include "Model/GridLineInfo.h"
#include "Painter/Element/ScalePainter.h"
#include "Painter/Element/ScaleValuePainter.h"

namespace canvas {

Ruler::Ruler(Qt::Orientation orientation, std::shared_ptr<MeasurementCanvasController> controller, QWidget* parent)
    : QWidget(parent), _orientation(orientation), _controller(std::move(controller)) {
    // Qt no longer clears the widget before a paint, so paintEvent has to cover the whole
    // rectangle itself, before it can return early.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto& provider = _controller->internalProvider();
    auto& transform = orientation == Qt::Horizontal ? provider.horizontalRulerTransform : provider.verticalRulerTransform;
    _subscription = transform.listen([this] { update(); });
    if (const auto& background = _controller->backgroundPaintController()) {
        _backgroundSubscription = background->listen([this] { update(); });
    }
}

const QTransform& Ruler::rulerTransform() const {
    auto& provider = _controller->internalProvider();
    return (_orientation == Qt::Horizontal ? provider.horizontalRulerTransform : provider.verticalRulerTransform).value();
}

int Ruler::gridMaxRange() const {
    const auto& background = _controller->backgroundPaintController();
    // Empty both without a background controller and when that controller has no range to give;
    // the default range serves in either case.
    const std::optional<int> drawn = background ? background->gridMaxRange() : std::nullopt;
    return drawn ? *drawn : CanvasGeometryValues::maxRange();
}

void Ruler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kBackground));
    const auto& state = *_controller->canvasState();
    const auto grid = GridLineInfo::compute(state.canvasSize(), state.viewPortTransformation().value(), gridMaxRange());
    if (!grid) return;
    ScalePainter::paint(painter, size(), *grid, rulerTransform());
    ScaleValuePainter::paint(painter, size(), *grid, rulerTransform());
}

}  // namespace canvas
