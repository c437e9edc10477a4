#pragma once

#include <functional>

#include <QTransform>

#include "Model/CanvasPaint.h"
#include "Painter/Interfaces/AbstViewItem.h"

namespace canvas {

// The metric grid of the background: range circles, grid lines, the square frame
// and the two axes, limited to the visible part of the scene. It reads the
// viewport matrix when it paints, so a pan or zoom between two background repaints
// never shows a stale grid.
class BackgroundView : public AbstViewItem {
public:
    BackgroundView(std::function<QTransform()> viewport, int maxRange, CanvasPaint gridPaint, CanvasPaint framePaint)
        : _viewport(std::move(viewport)), _maxRange(maxRange), _gridPaint(gridPaint), _framePaint(framePaint) {}

    void paint(CanvasContext context, QPainter& painter, QSizeF size) override;

    int maxRange() const { return _maxRange; }

private:
    std::function<QTransform()> _viewport;
    int _maxRange;
    CanvasPaint _gridPaint;
    CanvasPaint _framePaint;
};

}  // namespace canvas
