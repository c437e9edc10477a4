#pragma once

#include "Model/CanvasPaint.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"

namespace app {

// The paints of regions and reference outlines. Stroke widths are 2 / zoom (2 for a zoom that
// is not positive), so edges stay 2 pixels wide on the screen.
class PainterUtility {
public:
    static canvas::CanvasPaint regionPaint(int maxOutputs, int regionIndex);
    static canvas::CanvasPaint selectedRegionPaint(int maxOutputs, int regionIndex);
    static canvas::CanvasPaint regionEdgePaint(const MeasurementCanvasProvider& provider, int maxOutputs,
                                               int regionIndex, double zoom);
    static canvas::CanvasPaint referenceEdgePaint(const MeasurementCanvasProvider& provider, double zoom);
    static double edgeWidth(double zoom) { return zoom > 0 ? 2 / zoom : 2; }
};

}  // namespace app
