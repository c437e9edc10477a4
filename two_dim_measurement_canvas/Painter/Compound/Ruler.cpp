#include "Painter/Compound/Ruler.h"

#include <QPainter>

#include "Model/CanvasGeometryValues.h"
#include "Model/GridLineInfo.h"
#include "Painter/Element/ScalePainter.h"
#include "Painter/Element/ScaleValuePainter.h"

namespace canvas {

Ruler::Ruler(Qt::Orientation orientation, std::shared_ptr<MeasurementCanvasController> controller, QWidget* parent)
    : QWidget(parent), _orientation(orientation), _controller(std::move(controller)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto& provider = _controller->internalProvider();
    auto& transform = orientation == Qt::Horizontal ? provider.horizontalRulerTransform : provider.verticalRulerTransform;
    _subscription = transform.listen([this] { update(); });
}

const QTransform& Ruler::rulerTransform() const {
    auto& provider = _controller->internalProvider();
    return (_orientation == Qt::Horizontal ? provider.horizontalRulerTransform : provider.verticalRulerTransform).value();
}

void Ruler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kBackground));
    const auto& state = *_controller->canvasState();
    const auto grid = GridLineInfo::compute(state.canvasSize(), state.viewPortTransformation().value(),
                                            CanvasGeometryValues::maxRange());
    if (!grid) return;
    ScalePainter::paint(painter, size(), *grid, rulerTransform());
    ScaleValuePainter::paint(painter, size(), *grid, rulerTransform());
}

}  // namespace canvas
