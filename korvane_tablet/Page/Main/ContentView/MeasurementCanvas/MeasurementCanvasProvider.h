#pragma once

#include <QColor>

#include "Model/CanvasPaint.h"
#include "Page/Main/ContentView/MeasurementCanvas/CanvasColors.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementWaveColors.h"
#include "Page/Main/ContentView/MeasurementCanvas/OutputColors.h"
#include "Page/Main/ContentView/MeasurementCanvas/RegionEditColors.h"

namespace app {

// The colours and paints shared by every canvas, made once by the root page from the
// theme's colour sets; the paints do not follow later changes of a theme colour.
class MeasurementCanvasProvider {
public:
    // Model units of a vertex marker before zoom scaling.
    static constexpr int vertexSize = 2500;

    MeasurementCanvasProvider(CanvasColors canvasColors, MeasurementWaveColors waveColors, OutputColors outputColors,
                              RegionEditColors regionEditColors);

    // The colour of a region by its output: index (regionNum - maxOutputs + 5)
    // modulo 5, taken non-negative for every pair of numbers.
    static QColor regionColor(int maxOutputs, int regionNum);
    static int regionColorIndex(int maxOutputs, int regionNum);

    const CanvasColors& canvasColors() const { return _canvasColors; }
    const OutputColors& outputColors() const { return _outputColors; }
    const MeasurementWaveColors& measurementWaveColors() const { return _waveColors; }

    // Region edges of output index 0 to 4 (out-of-range indices wrap like regionColor).
    const canvas::CanvasPaint& outputPaint(int index) const;
    const canvas::CanvasPaint& moveShadowPaint() const { return _moveShadow; }
    const canvas::CanvasPaint& currentRegionOutlinePaint() const { return _currentRegionOutline; }
    const canvas::CanvasPaint& rubberBandFillPaint() const { return _rubberBandFill; }
    const canvas::CanvasPaint& vertexPaint() const { return _vertex; }
    const canvas::CanvasPaint& selectedVertexPaint() const { return _selectedVertex; }
    const canvas::CanvasPaint& detachLinePaint() const { return _detachLine; }
    const canvas::CanvasPaint& detachHandlePaint() const { return _detachHandle; }
    const canvas::CanvasPaint& teachingRegionFillPaint() const { return _teachingRegionFill; }
    const canvas::CanvasPaint& teachingRegionEdgePaint() const { return _teachingRegionEdge; }
    const canvas::CanvasPaint& teachingVertexPaint() const { return _teachingVertex; }
    const canvas::CanvasPaint& referenceFillPaint() const { return _referenceFill; }
    const canvas::CanvasPaint& referenceOutlinePaint() const { return _referenceOutline; }

private:
    CanvasColors _canvasColors;
    OutputColors _outputColors;
    MeasurementWaveColors _waveColors;
    canvas::CanvasPaint _outputs[5];
    canvas::CanvasPaint _moveShadow;
    canvas::CanvasPaint _currentRegionOutline;
    canvas::CanvasPaint _rubberBandFill;
    canvas::CanvasPaint _vertex;
    canvas::CanvasPaint _selectedVertex;
    canvas::CanvasPaint _detachLine;
    canvas::CanvasPaint _detachHandle;
    canvas::CanvasPaint _teachingRegionFill;
    canvas::CanvasPaint _teachingRegionEdge;
    canvas::CanvasPaint _teachingVertex;
    canvas::CanvasPaint _referenceFill;
    canvas::CanvasPaint _referenceOutline;
};

}  // namespace app
