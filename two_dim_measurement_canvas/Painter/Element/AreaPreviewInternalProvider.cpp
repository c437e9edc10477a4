/*
 * Builds each shared value in a function-local static and hands it out by reference.
 */
#include "Painter/Element/AreaPreviewInternalProvider.h"

#include "canvas/Translations.h"

namespace canvas {

const CanvasPaint& AreaPreviewInternalProvider::subGridPaint() {
    static const CanvasPaint paint{QColor::fromRgba(0x42000000), CanvasPaint::Style::fill, 1, Qt::FlatCap};
    return paint;
}

const AreaPreviewInternalProvider::PreviewText& AreaPreviewInternalProvider::stopEmittingText() {
    // The lambda runs on the first call only, so the text keeps the language current at that
    // moment.
    static const PreviewText text = [] {
        QTextOption option(Qt::AlignCenter);
        option.setTextDirection(Qt::RightToLeft);
        return PreviewText{Translations::current().areaPreview().laserOff(), Qt::black, option};
    }();
    return text;
}

}  // namespace canvas
