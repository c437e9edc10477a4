#pragma once

#include <QSizeF>
#include <QTransform>

#include "Model/GridLineInfo.h"

class QPainter;

namespace canvas {

// The tick marks of a ruler: one set per grid level up to the grid's level index,
// each level's strokes wider, and half ticks between the finest ticks. Painted in
// scene pixels under the ruler's transformation.
class ScalePainter {
public:
    static constexpr QRgb kTickColor = 0xFFC8C8C8;

    static void paint(QPainter& painter, QSizeF rulerSize, const GridLineInfo& grid, const QTransform& rulerTransform);
};

}  // namespace canvas
