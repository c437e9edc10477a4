#pragma once

#include <QSizeF>

#include "Model/Drawable2DObjectNotifier.h"

class QPainter;

namespace canvas {

// Paints one layer controller's items onto a painter (the layer's own paint
// function, clipped to the size).
class WrapCustomPainter {
public:
    explicit WrapCustomPainter(const Drawable2DObjectNotifier& layer) : _layer(layer) {}
    void paint(QPainter& painter, QSizeF size) const { _layer.paint(painter, size); }

private:
    const Drawable2DObjectNotifier& _layer;
};

}  // namespace canvas
