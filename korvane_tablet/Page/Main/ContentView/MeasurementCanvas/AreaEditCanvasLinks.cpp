/*
 * Gives the drawn objects of the area editor one way to the edit model's services, the canvases
 * and the warning dialog. Links may be missing: queries then answer null or a neutral value, and
 * repaint requests do nothing.
 */
#include "Page/Main/ContentView/MeasurementCanvas/AreaEditCanvasLinks.h"

#include <QPointer>

#include "Dialog/MessageDialog.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/UnhandledError.h"
#include "Painter/Compound/CanvasViewPort.h"

namespace app {

EditorModePageNotifier* AreaEditCanvasLinks::page() const {
    return model && model->services() ? &model->services()->pageState() : nullptr;
}

std::shared_ptr<const qor::VntInformation> AreaEditCanvasLinks::information() const {
    if (model && model->services()) {
        // A null answer from the services also falls through to the shared empty information, so
        // callers need no null check.
        if (auto info = model->services()->information()) return info;
    }
    static const auto empty = std::make_shared<const qor::VntInformation>();
    return empty;
}

double AreaEditCanvasLinks::maxRangeScale() const {
    const int maxRange = information()->maxRange();
    return maxRange > 0 ? maxRange / 60000.0 : 1.0;
}

void AreaEditCanvasLinks::repaintArea(bool force) const {
    if (canvases) canvases->repaintArea(force);
}

void AreaEditCanvasLinks::repaintPreview(int area, int layer) const {
    if (!model || !model->services()) return;
    // With 3 layers, area 2 and layer 1 give slot 2 * 3 + 1 = 7.
    model->services()->repaintPreview(area * information()->numberOfLayers() + layer);
}

void AreaEditCanvasLinks::warn(QWidget* context, QStringList lines) const {
    if (showWarning) {
        showWarning(context, std::move(lines));
        return;
    }
    // The lambda captures nothing and takes its data as parameters: a coroutine keeps its
    // parameters in its own frame, while captures would die with the temporary lambda. The
    // QPointer turns null if the widget is destroyed before the body runs.
    UnhandledError::over(context).start([](QPointer<QWidget> where, QStringList text) -> QCoro::Task<> {
        if (!where) co_return;
        inputs::MessageDialog dialog(where);
        co_await dialog.showWarning(std::move(text));
    }(QPointer<QWidget>(context), std::move(lines)));
}

canvas::CanvasStateNotifier* AreaEditCanvasLinks::canvasStateOf(canvas::CanvasContext context) {
    auto* viewPort = qobject_cast<canvas::CanvasViewPort*>(context);
    return viewPort ? viewPort->controller().canvasState().get() : nullptr;
}

}  // namespace app
