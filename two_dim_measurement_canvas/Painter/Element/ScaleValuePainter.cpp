/*
 * Works out a ruler's labels and draws them. paint sets the font and measures with it, labels
 * picks the grid lines inside the viewport and places a box for each, and getScaleText turns a
 * line's count from the origin into text. widestLabelWidth goes through the same font and text
 * functions, so its result matches what is painted.
 */
#include "Painter/Element/ScaleValuePainter.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

namespace canvas {

QString ScaleValuePainter::getScaleText(int levelIndex, long long count) {
    // The count is in steps of the level: 7 reads 70m, 7m, 0.7m or 7cm from level 0 to 3.
    switch (levelIndex) {
        case 0:
            return QString::number(10 * count) + QStringLiteral("m");
        case 1:
            return QString::number(count) + QStringLiteral("m");
        case 2:
            return QString::number(static_cast<double>(count) / 10.0, 'f', 1) + QStringLiteral("m");
        default:
            return QString::number(count) + QStringLiteral("cm");
    }
}

QFont ScaleValuePainter::labelFont() {
    QFont font;
    // A point is 1/72 inch, so 8.5 pixels at 96 to the inch make 6.375 points.
    font.setPointSizeF(8.5 * 72.0 / 96.0);  // 8.5 logical pixels
    return font;
}

double ScaleValuePainter::widestLabelWidth(int maxRange) {
    const QFontMetricsF metrics(labelFont());
    double widest = metrics.horizontalAdvance(getScaleText(0, 0));
    if (maxRange <= 0) return widest;
    // The grid of level i spans the sensor's square less the part that keeps a line on
    // the origin: n lines, counted from n / 2 down (vertical) or from -(n / 2) up.
    const long long range = maxRange;
    // Step lengths in millimetres, in the order of getScaleText's levels; the two must change
    // together.
    const long long steps[] = {10000, 1000, 100, 10};
    for (int level = 0; level < 4; ++level) {
        const long long f = steps[level];
        // For a range of 25000 and a step of 10000 this is (50000 - 5000 + 5000) / 10000 = 5
        // lines.
        const long long n = (2 * range - range % f + f / 2) / f;
        // These are the end counts of both directions, where the numbers have the most digits; n =
        // 5 gives 2, -3, -2 and 3.
        for (const long long count : {n / 2, n / 2 - n, -(n / 2), n - n / 2}) {
            widest = std::max(widest, metrics.horizontalAdvance(getScaleText(level, count)));
        }
    }
    return widest;
}

std::vector<ScaleValuePainter::Label> ScaleValuePainter::labels(QSizeF rulerSize, const GridLineInfo& g,
                                                               const QTransform& rulerTransform,
                                                               const QFontMetricsF& metrics) {
    std::vector<Label> result;
    if (!g.isUsable()) return result;
    const double rounded = std::round(g.getNumOfGridOnApp());
    // Checked before the cast, since NaN or infinity has no integer value.
    if (!std::isfinite(rounded) || rounded < 0) return result;
    const auto n = static_cast<long long>(rounded);
    const double d = g.interval;
    const double s = rulerTransform.m11();
    const double t = std::min(rulerSize.width(), rulerSize.height());
    const bool vertical = rulerSize.height() != t;
    const auto& v = g.viewportRect;
    // Along the ruler a label starts at its line and stays whole within the ruler's length.
    const auto along = [](double start, double extent, double length) {
        // The outer max wins when a label is longer than the ruler, which then starts at 0.
        // Otherwise, a label of 30 starting at 190 on a length of 200 moves back to 170.
        return std::max(0.0, std::min(start, length - extent));
    };
    // Only the lines strictly inside the visible part get a label.
    const auto firstIndex = [&](double start, double lo) {
        // Jumps straight to the line at or just before the visible edge instead of walking the
        // whole grid; the loops pass over that line if it is not strictly inside.
        return std::max(0LL, static_cast<long long>(std::floor((lo - start) / d)));
    };
    if (vertical) {
        const double height = metrics.height();
        for (long long e = firstIndex(g.gridRect.top(), v.top()); e <= n; ++e) {
            const double y = g.gridRect.top() + d * e;
            if (y >= v.bottom()) break;
            if (!(v.top() < y)) continue;
            // Vertical counts fall as y grows and horizontal ones rise with x, but both are 0 at e
            // = n / 2. With n = 5, the first line is 2 here and -2 on a horizontal ruler.
            const QString text = getScaleText(g.levelIndex, n / 2 - e);
            const double width = metrics.horizontalAdvance(text);
            // The transformation's scale and offset are applied by hand, because boxes are in
            // ruler pixels and text must not grow with the zoom.
            const double top = along(y * s + rulerTransform.dy(), height, rulerSize.height());
            result.push_back({text, QRectF((rulerSize.width() - width) / 2, top, width, height)});
        }
    } else {
        const double height = std::ceil(metrics.height());
        for (long long e = firstIndex(g.gridRect.left(), v.left()); e <= n; ++e) {
            const double x = g.gridRect.left() + d * e;
            if (x >= v.right()) break;
            if (!(v.left() < x)) continue;
            const QString text = getScaleText(g.levelIndex, -(n / 2) + e);
            const double width = metrics.horizontalAdvance(text);
            const double left = along(x * s + rulerTransform.dx(), width, rulerSize.width());
            result.push_back({text, QRectF(left, (rulerSize.height() - height) / 2, width, height)});
        }
    }
    return result;
}

void ScaleValuePainter::paint(QPainter& painter, QSizeF rulerSize, const GridLineInfo& g, const QTransform& rulerTransform) {
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), rulerSize));
    painter.setFont(labelFont());
    painter.setPen(Qt::black);
    // Taken after setFont, so the boxes are measured with the font that draws them.
    const QFontMetricsF metrics(painter.font());
    for (const Label& label : labels(rulerSize, g, rulerTransform, metrics)) {
        // drawText at a point expects the baseline, which lies one ascent below the top of the
        // box.
        painter.drawText(QPointF(label.box.left(), label.box.top() + metrics.ascent()), label.text);
    }
    painter.restore();
}

}  // namespace canvas
