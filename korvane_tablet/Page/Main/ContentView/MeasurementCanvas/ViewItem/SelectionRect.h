#pragma once

#include <algorithm>

#include <QPointF>
#include <QRectF>

namespace app {

// A rubber-band rectangle (left <= right, top <= bottom in its own coordinates). A point lies
// inside when left <= x < right and top <= y < bottom: the edges with the smaller coordinates
// belong to it, those with the larger ones do not.
struct SelectionRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static SelectionRect spanning(QPointF a, QPointF b) {
        return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
    }
    bool contains(double x, double y) const { return left <= x && x < right && top <= y && y < bottom; }
    QRectF toQRectF() const { return QRectF(QPointF(left, top), QPointF(right, bottom)); }

    bool operator==(const SelectionRect&) const = default;
};

}  // namespace app
