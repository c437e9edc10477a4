/*
 * Strokes a ruler's ticks in scene coordinates, one grid level after another. The ruler's shorter
 * side decides its direction; for each level forEachStep yields the positions inside both the grid
 * and the draw range, and their lines are drawn in one call. The painter's state is saved and
 * restored around it.
 */
#include "Painter/Element/ScalePainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QLineF>
#include <QPainter>

namespace canvas {

namespace scale_painter_detail {
// The positions start + k * step inside [start, end) that lie in [lo, hi].
template <class F>
void forEachStep(double start, double end, double step, double lo, double hi, F&& f) {
    // Written as a negation to refuse NaN too; a step of zero would never reach the end.
    if (!(step > 0) || !std::isfinite(step)) return;
    // Starts at the first position not before lo: with start 0, step 10 and lo 25, k is 3 and the
    // first value 30.
    const double first = std::max(0.0, std::ceil((lo - start) / step));
    for (double k = first;; k += 1) {
        // Multiplied out afresh each time, so rounding errors do not add up along the ruler.
        const double v = start + k * step;
        if (!(v < end) || v > hi) break;
        f(v);
    }
}
}  // namespace scale_painter_detail

void ScalePainter::paint(QPainter& painter, QSizeF rulerSize, const GridLineInfo& g, const QTransform& rulerTransform) {
    if (!g.isUsable()) return;
    const double z = rulerTransform.m11();
    if (!(z > 0)) return;
    const double t = std::min(rulerSize.width(), rulerSize.height());
    // A square ruler counts as horizontal.
    const bool vertical = rulerSize.height() != t;
    painter.save();
    painter.setTransform(rulerTransform, true);
    for (int i = 0; i <= g.levelIndex; ++i) {
        const double spacing = g.getInterval(i);
        QPen pen(QColor::fromRgba(kTickColor), 1 + 1.5 * i);
        // A cosmetic pen keeps its width at any zoom: 1 pixel at level 0, 4 at level 2.
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        // Half ticks begin at two thirds of the thickness, divided by the zoom that the
        // transformation will apply: 30 at zoom 2 gives 10, drawn 20 pixels along.
        const double c = t * 2 / 3 / z;
        std::vector<QLineF> lines;
        const auto& rect = g.gridRect;
        if (vertical) {
            scale_painter_detail::forEachStep(rect.top(), rect.bottom(), spacing, g.verticalDrawRange.minimum,
                                              g.verticalDrawRange.maximum, [&](double y) {
                                                  lines.emplace_back(0, y, t, y);
                                                  const double half = y + spacing / 2;
                                                  // The half step after the last tick may lie beyond
                                                  // the grid, hence its own check.
                                                  if (i == 0 && half < rect.bottom()) lines.emplace_back(c, half, t, half);
                                              });
        } else {
            scale_painter_detail::forEachStep(rect.left(), rect.right(), spacing, g.horizontalDrawRange.minimum,
                                              g.horizontalDrawRange.maximum, [&](double x) {
                                                  lines.emplace_back(x, 0, x, t);
                                                  const double half = x + spacing / 2;
                                                  if (i == 0 && half < rect.right()) lines.emplace_back(half, c, half, t);
                                              });
        }
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    painter.restore();
}

}  // namespace canvas
