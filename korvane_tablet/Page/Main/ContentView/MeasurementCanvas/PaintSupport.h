/*
 * Builds the two kinds of canvas paint from a colour: a stroke takes the caller's width unchanged,
 * so any zoom scaling must come first, and a fill gets width 0.
 */
#pragma once

#include <QColor>

#include "Model/CanvasPaint.h"

namespace app {

// Makes the paints of drawn objects.
class PaintSupport {
public:
    static canvas::CanvasPaint makeStroke(const QColor& color, double width) {
        return {color, canvas::CanvasPaint::Style::stroke, width, Qt::FlatCap};
    }
    static canvas::CanvasPaint makeFill(const QColor& color) {
        return {color, canvas::CanvasPaint::Style::fill, 0, Qt::FlatCap};
    }
};

}  // namespace app
