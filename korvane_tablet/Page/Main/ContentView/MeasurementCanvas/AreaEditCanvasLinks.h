#pragma once

#include <functional>
#include <memory>

#include <QStringList>

#include "Model/CanvasStateNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"
#include "Painter/Interfaces/CanvasContext.h"
#include "VntLib/Data/Information/VntInformation.h"

class QWidget;

namespace app {

class EditorModePageNotifier;
class LayerDrawRecordNotifier;
class MultiMeasurementCanvasController;

// What the area editor's drawn objects reach beyond the canvas: the edit model (and through its
// services the page state, the sensor information and the preview list), the canvases and the
// shared paints. One instance is shared by every object of a canvas's editor generator.
struct AreaEditCanvasLinks {
    LayerDrawRecordNotifier* model = nullptr;
    MultiMeasurementCanvasController* canvases = nullptr;
    std::shared_ptr<const MeasurementCanvasProvider> provider;
    // Shows a warning on the canvas; the message dialog when unset.
    std::function<void(QWidget* context, QStringList lines)> showWarning;

    EditorModePageNotifier* page() const;
    // Never null: an empty information when the model has no services.
    std::shared_ptr<const qor::VntInformation> information() const;
    // The sensor's maximum range over 60000 (1 for a range that is not positive).
    double maxRangeScale() const;
    void repaintArea(bool force = false) const;
    // The preview of (area, layer), slot numbered with the sensor's layer count.
    void repaintPreview(int area, int layer) const;
    void warn(QWidget* context, QStringList lines) const;

    // The state of the canvas a drawn object is handled on; none without a canvas.
    static canvas::CanvasStateNotifier* canvasStateOf(canvas::CanvasContext context);
    // Marker draw and hit sizes for a zoom (none for a zoom that is 0).
    static constexpr double kVertexDrawSize = 2500;
    static constexpr double kVertexTapSize = 5000;
};

}  // namespace app
