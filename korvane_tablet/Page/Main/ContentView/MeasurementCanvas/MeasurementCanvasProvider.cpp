/*
 * Builds the shared canvas paints once in the constructor and maps region numbers onto a cycle of
 * five colours. The opaque region colour and the translucent output paints come from the same
 * table, so an index from regionColorIndex selects matching entries in both.
 */
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"

#include "Page/Main/ContentView/MeasurementCanvas/PaintSupport.h"

namespace app {

namespace measurement_canvas_provider_detail {
// The order is the output index order, and the length must stay 5 to match the modulo in the
// lookups and the loop in the constructor.
constexpr QRgb kRegionColors[5] = {0xFF40C4FF, 0xFF18FFFF, 0xFFFFFF00, 0xFFFFAB40, 0xFFFF5252};

// Replaces whatever alpha the packed value carries, so the leading FF of a table entry has no
// effect here.
QColor withAlpha(QRgb rgb, int alpha) {
    QColor c = QColor::fromRgba(rgb);
    c.setAlpha(alpha);
    return c;
}

QColor withAlpha(const QColor& color, int alpha) {
    QColor c = color;
    c.setAlpha(alpha);
    return c;
}

canvas::CanvasPaint strokeWithCap(const QColor& color, double width, Qt::PenCapStyle cap) {
    auto paint = PaintSupport::makeStroke(color, width);
    paint.cap = cap;
    return paint;
}
}  // namespace measurement_canvas_provider_detail

MeasurementCanvasProvider::MeasurementCanvasProvider(CanvasColors canvasColors, MeasurementWaveColors waveColors,
                                                     OutputColors outputColors, RegionEditColors regionEditColors)
    : _canvasColors(canvasColors), _outputColors(outputColors), _waveColors(waveColors) {
    using namespace measurement_canvas_provider_detail;
    for (int i = 0; i < 5; ++i) {
        _outputs[i] = PaintSupport::makeFill(withAlpha(kRegionColors[i], 150));
        _outputs[i].width = 2;
    }
    _moveShadow = PaintSupport::makeFill(withAlpha(0xFF000000, 30));
    _currentRegionOutline = strokeWithCap(QColor::fromRgba(0xFF000000), 0, Qt::RoundCap);
    _rubberBandFill = PaintSupport::makeFill(withAlpha(0xFF9FA8DA, 100));
    _vertex = PaintSupport::makeFill(QColor::fromRgba(0xFF536DFE));
    _selectedVertex = PaintSupport::makeFill(QColor::fromRgba(0xFFB2FF59));
    _detachLine = PaintSupport::makeStroke(QColor::fromRgba(0xFF000000), 1);
    _detachHandle = PaintSupport::makeFill(QColor::fromRgba(0xFFFF5252));
    _teachingRegionFill = PaintSupport::makeFill(withAlpha(regionEditColors.c4, 100));
    _teachingRegionFill.width = 2;
    _teachingRegionEdge = strokeWithCap(QColor::fromRgba(0xFF3F51B5), 0, Qt::RoundCap);
    _teachingVertex = PaintSupport::makeFill(regionEditColors.c6);
    _referenceFill = PaintSupport::makeFill(regionEditColors.c7);
    _referenceOutline = PaintSupport::makeStroke(QColor::fromRgba(0xFF4CAF50), 0);
}

int MeasurementCanvasProvider::regionColorIndex(int maxOutputs, int regionNum) {
    // Floor modulo in 64 bits: negative differences and the ends of the int range
    // still give an index 0 to 4.
    const long long i = (static_cast<long long>(regionNum) - maxOutputs + 5) % 5;
    // The C++ remainder keeps the sign of the dividend: region 0 with maxOutputs 7 gives -2, which
    // becomes 3. Region 1 with maxOutputs 3 gives 3 directly.
    return static_cast<int>(i < 0 ? i + 5 : i);
}

QColor MeasurementCanvasProvider::regionColor(int maxOutputs, int regionNum) {
    return QColor::fromRgba(measurement_canvas_provider_detail::kRegionColors[regionColorIndex(maxOutputs, regionNum)]);
}

const canvas::CanvasPaint& MeasurementCanvasProvider::outputPaint(int index) const {
    // The second modulo brings negative and positive indices into 0 to 4: -1 gives -1, then 4, and
    // 7 gives 2, then 7, then 2.
    const int i = ((index % 5) + 5) % 5;
    return _outputs[i];
}

}  // namespace app
