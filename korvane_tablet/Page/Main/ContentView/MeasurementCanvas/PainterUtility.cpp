/*
 * Derives region and reference paints by taking a colour from MeasurementCanvasProvider,
 * overwriting its alpha and passing it to PaintSupport, which gives translucent fills and opaque
 * edges.
 */
#include "Page/Main/ContentView/MeasurementCanvas/PainterUtility.h"

#include "Page/Main/ContentView/MeasurementCanvas/PaintSupport.h"

namespace app {

canvas::CanvasPaint PainterUtility::regionPaint(int maxOutputs, int regionIndex) {
    QColor c = MeasurementCanvasProvider::regionColor(maxOutputs, regionIndex);
    c.setAlpha(40);
    return PaintSupport::makeFill(c);
}

canvas::CanvasPaint PainterUtility::selectedRegionPaint(int maxOutputs, int regionIndex) {
    QColor c = MeasurementCanvasProvider::regionColor(maxOutputs, regionIndex);
    c.setAlpha(150);
    auto paint = PaintSupport::makeFill(c);
    // makeFill sets the width to 0, so it has to be raised after the call; the style stays fill.
    paint.width = 2;
    return paint;
}

canvas::CanvasPaint PainterUtility::regionEdgePaint(const MeasurementCanvasProvider& provider, int maxOutputs,
                                                    int regionIndex, double zoom) {
    // Only the colour of the output paint is used; its own alpha, style and width are replaced
    // below, so a translucent output still gets a solid edge.
    QColor c = provider.outputPaint(MeasurementCanvasProvider::regionColorIndex(maxOutputs, regionIndex)).color;
    c.setAlpha(255);
    return PaintSupport::makeStroke(c, edgeWidth(zoom));
}

canvas::CanvasPaint PainterUtility::referenceEdgePaint(const MeasurementCanvasProvider& provider, double zoom) {
    QColor c = provider.referenceFillPaint().color;
    c.setAlpha(255);
    return PaintSupport::makeStroke(c, edgeWidth(zoom));
}

}  // namespace app
