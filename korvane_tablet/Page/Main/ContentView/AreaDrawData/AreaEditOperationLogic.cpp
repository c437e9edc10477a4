/*
 * Connects the edit commands to the view mode and to the repaints that follow them. Reset, delete
 * and paste hand over to AreaEditLogic only in area editor mode, but repaint the area and the
 * previews in the other modes too. Copy and cut first split the page's current slot into area and
 * layer. Rotation runs as a coroutine around a dialog, so it has to allow for its widget
 * disappearing while it waits.
 */
#include "Page/Main/ContentView/AreaDrawData/AreaEditOperationLogic.h"

#include <QPointer>
#include <QWidget>

#include "Page/Main/ContentView/AreaDrawData/AreaEditLogic.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"

namespace app {

// Reduces the selection to the current item, whose index depends on the mode. With 2 layers, area
// 2 and layer 1, the area editor selects preview 5, region parameter mode selects area 2, and
// reference area mode selects preview 1, as its index is the layer id alone. In other modes the
// selection stays as it is.
void AreaEditOperationLogic::deselect(LayerDrawRecordNotifier& model) {
    IAreaEditorServices& services = *model.services();
    EditorModePageNotifier& page = services.pageState();
    if (services.isAreaEditorMode()) {
        services.selectSinglePreview(AreaEditLogic::currentSlot(model));
    } else if (services.isRegionParameterMode()) {
        services.selectSingleArea(static_cast<int>(page.currentAreaId()));
    } else if (services.isRefAreaEditorMode()) {
        services.selectSinglePreview(static_cast<int>(page.currentLayerIdValue()));
    }
}

void AreaEditOperationLogic::selectAll(LayerDrawRecordNotifier& model) { model.services()->selectAllPreviews(); }

QCoro::Task<> AreaEditOperationLogic::rotateArea(QWidget* context, LayerDrawRecordNotifier& model) {
    IAreaEditorServices& services = *model.services();
    // The guarded pointer turns null when the widget is destroyed, which can happen while the
    // dialog is awaited.
    QPointer<QWidget> screen(context);
    bool confirmed = false;
    if (screen) {
        // The callback holds references to the model and the services, so both must outlive the
        // awaited dialog. Its repaints also run when the angle is 0 and rotateAllArea returns at
        // once.
        auto applyAngle = [&model, &services](double degrees) {
            AreaEditLogic::rotateAllArea(model, degrees);
            services.repaintArea(true);
            services.repaintBackground();
            services.repaintMeasurement(false);
            services.repaintAllPreviews();
        };
        confirmed = co_await services.showAreaRotationDialog(context, applyAngle,
                                                              model.hasSpecifiedRegionType(qor::RegionType::rectangle),
                                                              model.hasSpecifiedRegionType(qor::RegionType::free));
    }
    // After a confirmed rotation nothing more is drawn here. A cancelled dialog, a null context or
    // a widget that has gone leads to a full repaint of canvases and previews.
    if (confirmed && screen) co_return;
    services.repaintAllCanvases();
    services.repaintAllPreviews();
}

void AreaEditOperationLogic::reset(LayerDrawRecordNotifier& model) {
    if (model.services()->isAreaEditorMode()) AreaEditLogic::reset(model);
    _repaint(model);
}

void AreaEditOperationLogic::deleteLayers(LayerDrawRecordNotifier& model) {
    if (model.services()->isAreaEditorMode()) AreaEditLogic::deleteLayers(model);
    _repaint(model);
}

void AreaEditOperationLogic::paste(LayerDrawRecordNotifier& model) {
    if (model.services()->isAreaEditorMode()) AreaEditLogic::paste(model);
    _repaint(model);
}

void AreaEditOperationLogic::copy(LayerDrawRecordNotifier& model) {
    if (!model.services()->isAreaEditorMode()) return;
    const int slot = AreaEditLogic::currentSlot(model);
    AreaEditLogic::copy(model, slot / model.layerCount(), slot % model.layerCount());
}

QCoro::Task<> AreaEditOperationLogic::cut(LayerDrawRecordNotifier& model) {
    const int slot = AreaEditLogic::currentSlot(model);
    co_await AreaEditLogic::cut(model, slot / model.layerCount(), slot % model.layerCount());
}

void AreaEditOperationLogic::_repaint(LayerDrawRecordNotifier& model) {
    model.services()->repaintArea(true);
    model.services()->repaintAllPreviews();
}

}  // namespace app
