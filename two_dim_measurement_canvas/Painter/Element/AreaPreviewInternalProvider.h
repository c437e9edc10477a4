#pragma once

#include <QString>
#include <QTextOption>

#include "Model/CanvasPaint.h"

namespace canvas {

// The two drawing values shared by every area preview, made at their first use.
class AreaPreviewInternalProvider {
public:
    struct PreviewText {
        QString text;
        QColor color;
        QTextOption option;
    };

    // Black with alpha 66, fill, width 1.
    static const CanvasPaint& subGridPaint();
    // "Laser OFF" (in the program's language), black, centred, right to left.
    static const PreviewText& stopEmittingText();
};

}  // namespace canvas
