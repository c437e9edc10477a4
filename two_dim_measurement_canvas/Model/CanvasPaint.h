#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>

namespace canvas {

// How a drawn object is painted: colour, fill or stroke, stroke width and cap.
// A stroke width of 0 is a hairline (one device pixel at every zoom).
struct CanvasPaint {
    enum class Style { fill, stroke };

    QColor color = Qt::black;
    Style style = Style::fill;
    double width = 0;
    Qt::PenCapStyle cap = Qt::FlatCap;

    // A pen whose width is in screen pixels whatever the painter's transformation.
    QPen screenPen() const {
        QPen pen(color, width, Qt::SolidLine, cap, Qt::MiterJoin);
        pen.setCosmetic(true);
        return pen;
    }
    QBrush brush() const { return QBrush(color); }

    bool operator==(const CanvasPaint&) const = default;
};

}  // namespace canvas
