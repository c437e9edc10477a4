/*
 * Paints one thumbnail from its controller. A notification only schedules an update; paintEvent()
 * lets the controller settle waiting changes before it opens the painter, so they are part of that
 * same frame.
 */
#include "Painter/Compound/AreaPreviewCanvasUnit.h"

#include <QPainter>

#include "Painter/Element/WrapCustomPainter.h"

namespace canvas {

AreaPreviewCanvasUnit::AreaPreviewCanvasUnit(std::shared_ptr<AbstAreaPreviewPaintController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller)) {
    setFixedSize(kSize, kSize);
    _controller->setDrawingContext(this);
    _subscription = _controller->listen([this] { update(); });
}

void AreaPreviewCanvasUnit::paintEvent(QPaintEvent*) {
    _controller->settleBeforePaint();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    WrapCustomPainter(*_controller).paint(painter, QSizeF(kSize, kSize));
}

}  // namespace canvas
