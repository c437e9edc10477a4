#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <vector>

#include "Model/GridLineInfo.h"

class QFontMetricsF;
class QPainter;

namespace canvas {

// The labels of a ruler, in metres or centimetres after the grid level, painted
// in ruler pixels at the grid lines that lie in the visible part of the scene.
class ScaleValuePainter {
public:
    // One label: its text and its box in ruler pixels.
    struct Label {
        QString text;
        QRectF box;
    };

    static QString getScaleText(int levelIndex, long long count);
    // The labels of a ruler of this size, each beginning at its grid line (left edge on a
    // horizontal ruler, top on a vertical one) and kept whole: one that would run past the
    // ruler's end is moved back to end there.
    static std::vector<Label> labels(QSizeF rulerSize, const GridLineInfo& grid, const QTransform& rulerTransform,
                                     const QFontMetricsF& metrics);
    static void paint(QPainter& painter, QSizeF rulerSize, const GridLineInfo& grid, const QTransform& rulerTransform);
    static QFont labelFont();
    // The width in pixels of the widest label the rulers can show for this maximum
    // range (mm), at any grid level, panned anywhere: a ruler that wide never cuts one.
    static double widestLabelWidth(int maxRange);
};

}  // namespace canvas
