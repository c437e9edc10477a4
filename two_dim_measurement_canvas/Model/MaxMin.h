#pragma once

#include <vector>

#include <QPoint>

namespace canvas {

// Largest and smallest value of the points' x or y against a reference point,
// both starting from the first point's value (an empty list gives 0 and 0).
struct MaxMin {
    double maximum = 0;
    double minimum = 0;

    static MaxMin along(const std::vector<QPoint>& points, QPoint reference, bool xAxis) {
        MaxMin result;
        bool first = true;
        for (const QPoint& p : points) {
            const double v = xAxis ? p.x() - static_cast<double>(reference.x()) : p.y() - static_cast<double>(reference.y());
            if (first) {
                result.maximum = result.minimum = v;
                first = false;
            } else {
                if (v > result.maximum) result.maximum = v;
                if (v < result.minimum) result.minimum = v;
            }
        }
        return result;
    }
};

}  // namespace canvas
