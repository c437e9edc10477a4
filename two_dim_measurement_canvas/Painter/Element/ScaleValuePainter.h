#pragma once

#include <QSizeF>
#include <QString>
#include <QTransform>

#include "Model/GridLineInfo.h"

class QPainter;

namespace canvas {

// The labels of a ruler, in metres or centimetres after the grid level, painted
// in ruler pixels at the grid lines that lie in the visible part of the scene.
class ScaleValuePainter {
public:
    static QString getScaleText(int levelIndex, long long count);
    static void paint(QPainter& painter, QSizeF rulerSize, const GridLineInfo& grid, const QTransform& rulerTransform);
    static QFont labelFont();
    // The width in pixels of the widest label the rulers can show for this maximum
    // range (mm), at any grid level, panned anywhere: a ruler that wide never cuts one.
    static double widestLabelWidth(int maxRange);
};

}  // namespace canvas
