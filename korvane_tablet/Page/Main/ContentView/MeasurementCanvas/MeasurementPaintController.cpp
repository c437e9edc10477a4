/*
 * Each repaint fetches fresh items from the generator, installs the paint and cover callbacks that
 * work on them, and only then notifies the listeners.
 */
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementPaintController.h"

namespace app {

void MeasurementPaintController::setContext(canvas::CanvasContext context) {
    _generator->initialize(context);
    setDrawingContext(context);
}

bool MeasurementPaintController::repaint(bool force) {
    if (!isContextValid()) return false;
    // The canvas sets the drawing context itself; the objects are made at the first paint.
    _generator->initialize(drawingContext());
    setItems(_generator->generateObjects(drawingContext(), force));
    // The callbacks hold the generator weakly, so a stored callback does not keep it alive. Once
    // it is gone, painting draws nothing and the cover is an empty region.
    std::weak_ptr<MeasurementViewItemGenerator> weak = _generator;
    setPaintFunction([weak](canvas::CanvasContext c, QPainter& p, QSizeF s, const canvas::ViewItems& items) {
        if (auto g = weak.lock()) g->paintFunction(c, p, s, items);
    });
    setCoverFunction([weak](canvas::CanvasContext c, QSizeF s, const QTransform& toWidget,
                            const canvas::ViewItems& items) -> std::optional<QRegion> {
        if (auto g = weak.lock()) return g->coverFunction(c, s, toWidget, items);
        return QRegion();
    });
    notifyListeners();
    return true;
}

}  // namespace app
