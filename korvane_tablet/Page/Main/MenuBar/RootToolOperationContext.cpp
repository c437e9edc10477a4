/*
 * Gives the menus and tool bar their view of the root page: a snapshot of the state, one
 * registration for changes to it, and the calls the operations make. make() ties the three
 * together. The closures hold a guarded pointer to the page, not a reference, and look the page up
 * again when they are called. After the page has gone, the state reads as defaults, listening
 * gives an empty subscription and the targets do nothing. What readState() reads and what the
 * listen closure watches belong together: a new source in one needs its notifier in the other.
 */
#include "Page/Main/MenuBar/RootToolOperationContext.h"

#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>

#include "Page/Actions/MeasurementSettingAction.h"
#include "Page/Actions/SensorActionLogic.h"
#include "Page/Main/ContentView/AreaDrawData/AreaEditLogic.h"
#include "Page/Main/ContentView/AreaDrawData/AreaEditOperationLogic.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/OptionMode/AppInformationWidget.h"
#include "Page/Main/ContentView/ReferenceMode/GetReferenceLayerState.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterEditLogic.h"
#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "Page/Main/RootPage.h"
#include "Page/Preference/LocalDatabaseProvider.h"

namespace app {

namespace RootToolOperationContextDetail {

// An operation that runs `step` on the root page while it exists.
ToolOperation onRoot(RootPage& root, std::function<QCoro::Task<>(RootPage&, QPointer<QWidget>)> step) {
    // The operation may be stored in a menu longer than the page lives, so it keeps a guarded
    // pointer and resolves it on each run. With the page gone it returns a task that is already
    // done, so a caller can await it either way.
    QPointer<QWidget> page(&root);
    return [page, step]() -> QCoro::Task<> {
        RootPage* current = RootPage::of(page);
        if (!current) return ToolOperationRunner::runNow({});
        return step(*current, page);
    };
}

// An operation that is one plain call on the root page.
ToolOperation callOnRoot(RootPage& root, std::function<void(RootPage&)> step) {
    // Capturing `current` by reference holds because runNow() calls the step at once, before it
    // returns its finished task. A step that suspends has to go through onRoot() instead.
    return onRoot(root, [step](RootPage& current, QPointer<QWidget>) {
        return ToolOperationRunner::runNow([&current, step] { step(current); });
    });
}

// Wraps the connection in a Task<>, the type a step of onRoot() must return. The context is taken
// by value so that the coroutine keeps its own guarded pointer while it is suspended.
QCoro::Task<> connectFromMenu(QPointer<QWidget> context) {
    co_await SensorActionLogic::connectToSensor(context);
}

// Collects one snapshot by value, so later changes on the page do not reach a state already handed
// out. Fields whose area or layer is out of range keep the defaults of ToolOperationState, which
// describe an untouched, empty editor.
ToolOperationState readState(RootPage& page) {
    ToolOperationState state;
    RootPageNotifier& root = page.sharedState().rootPageNotifier();
    RootEditState& edit = page.editState();
    state.viewMode = root.viewMode();
    state.connected = page.sensorState().connectingNotifier().value();
    state.teaching = edit.editorPage().isTeachingInProgress();
    state.writingToSensor = root.isWritingToSensor();
    state.fillingPages = root.isFillingPages();
    state.allPreviewsSelected = edit.previews().isAllSelect();

    LayerDrawRecordNotifier& areas = edit.areaModel();
    const int area = static_cast<int>(edit.editorPage().currentAreaId());
    const int layer = edit.editorPage().currentLayerId();
    // The area history is asked by slot, not by area and layer. By the numbering given with
    // ToolOperationState, layer 1 of area 2 with 3 layers per area is slot 3 x 2 + 1 = 7.
    const int slot = AreaEditLogic::currentSlot(areas);
    state.areaCanUndo = edit.areaHistory().canUndo(slot);
    state.areaCanRedo = edit.areaHistory().canRedo(slot);
    state.layerClipboardFilled = areas.pasteLayer().has_value();
    state.areaModelDefault = areas.isDefault();
    state.areaModelEdited = areas.isEdited();
    if (area >= 0 && layer >= 0) {
        // Reached only with both ids at 0 or above. With an id of -1 the layer counts as default
        // and not edited, so the model is never asked about a negative index.
        state.areaCurrentLayerDefault = areas.isDefaultLayer(area, layer);
        state.areaSlotEdited = areas.isEditedLayer(area, layer);
    }

    // Area 0 is the laser-off area unless the sensor information says it has none.
    const auto information = page.sensorState().sensorService().currentInformation();
    // Missing information is tested first and counts as support, so before a sensor has reported
    // anything area 0 is still treated as the laser-off area.
    const bool supportsLaserOff = !information || information->hasLaserOffArea();
    state.laserOffArea = edit.editorPage().isLaserOffArea(supportsLaserOff);
    // Both editors take the same result, since it comes from the same current area and the same
    // sensor information.
    state.regionLaserOffArea = state.laserOffArea;

    RegionParameterPageNotifier& regions = edit.regionPage();
    state.regionCopiedValues = regions.copied().has_value();
    state.regionPageDefault = regions.isDefault();
    state.regionPageEdited = regions.isEdited();
    // An area the page does not hold (no sensor or project yet) has nothing to delete or reset.
    if (area >= 0 && area < regions.areaCount()) {
        // With areaCount() at 4 the areas 0 to 3 get here; at 0 not even area 0 does, and the
        // fields stay at default and not edited.
        state.regionAreaDefault = regions.isAreaDefault(area);
        state.regionAreaEdited = regions.isAreaEdited(area);
    }

    ParameterPageNotifier& parameters = edit.parameterPage();
    state.parameterDefault = parameters.isDefault();
    state.parameterDirty = parameters.isDirty();

    ReferencePageNotifier& reference = edit.referencePage();
    const int referenceLayer = reference.currentLayerId();
    state.currentLayerId = referenceLayer;
    // The count is at least 1: a missing entry gives 1 through the fallback, a reported 0 is
    // raised to 1, and without any information the field keeps its initial 1.
    if (information) state.numberOfLayers = std::max(information->_getValue<int>("number_of_layers", 1), 1);
    state.referenceCanUndo = edit.referenceHistory().canUndo(referenceLayer);
    state.referenceCanRedo = edit.referenceHistory().canRedo(referenceLayer);
    state.referenceClipboardFilled = edit.referenceClipboard().value().has_value();
    if (referenceLayer >= 0 && referenceLayer < reference.length()) {
        // The reference editor has a current layer of its own, separate from the area editor's.
        // Outside 0 to length() - 1 the layer reads as not edited and empty.
        state.referenceLayerEdited = reference.isEdited(GetReferenceLayerState(referenceLayer));
        state.referenceLayerEmpty = reference.layer(EditableObjectType::edit, referenceLayer).isEmpty();
    }
    // Without a layer number the query is about the page as a whole, so it needs no range check.
    state.referenceAnyLayerEdited = reference.isEdited(GetReferenceLayerState());
    state.referenceAllLayersDefault = reference.isAllLayerDefault();

    // These are the same flags the View targets below change, so a snapshot taken after a switch
    // shows the new value.
    const MultiMeasurementCanvasController& canvases = page.canvasController();
    state.displayRange = canvases.displayRange();
    state.displayIntensity = canvases.displayIntensity();
    state.dataTableVisible = canvases.isDataTableVisible();
    return state;
}

ToolOperationTargets makeTargets(RootPage& root) {
    ToolOperationTargets t;
    QPointer<QWidget> page(&root);
    // The bar is searched for on each call instead of being captured, so one created or replaced
    // after the targets were built is still found. Having no bar is a normal case and does
    // nothing.
    t.clearHeldKeys = [page] {
        if (!page) return;
        if (auto* bar = page->findChild<MenuBarWidget*>()) bar->clearHeldKeys();
    };

    // File and help.
    t.createNew = onRoot(root, [](RootPage& r, QPointer<QWidget> c) -> QCoro::Task<> {
        // `r` is a plain reference and is used only before the first suspension. The page can be
        // gone when the await returns, so code added after it has to check `c` first.
        co_await r.editState().fileActions().createNew(c);
    });
    t.open = onRoot(root, [](RootPage& r, QPointer<QWidget> c) { return r.editState().fileActions().open(c); });
    t.import = onRoot(root, [](RootPage& r, QPointer<QWidget> c) { return r.editState().fileActions().import(c); });
    t.save = onRoot(root, [](RootPage& r, QPointer<QWidget> c) { return r.editState().fileActions().save(c); });
    t.saveAs = onRoot(root, [](RootPage& r, QPointer<QWidget> c) -> QCoro::Task<> {
        co_await r.editState().fileActions().saveAs(c);
    });
    t.showUsersManual = callOnRoot(root, [](RootPage& r) { AppInformationWidget::showUsersManual(r.assetFolder()); });

    // Area editor.
    t.areaUndo = callOnRoot(root, [](RootPage& r) { AreaEditLogic::undo(r.editState().areaModel()); });
    t.areaRedo = callOnRoot(root, [](RootPage& r) { AreaEditLogic::redo(r.editState().areaModel()); });
    t.areaCopy = callOnRoot(root, [](RootPage& r) {
        EditorModePageNotifier& editor = r.editState().editorPage();
        // Area and layer are read when the operation runs, not when the menu was built, so the
        // copy takes the layer that is current at that moment.
        AreaEditLogic::copy(r.editState().areaModel(), static_cast<int>(editor.currentAreaId()),
                            editor.currentLayerId());
    });
    // Cutting gives a task to await, which is why it goes through onRoot() while copying is a
    // plain call.
    t.areaCut = onRoot(root, [](RootPage& r, QPointer<QWidget>) {
        EditorModePageNotifier& editor = r.editState().editorPage();
        return AreaEditLogic::cut(r.editState().areaModel(), static_cast<int>(editor.currentAreaId()),
                                  editor.currentLayerId());
    });
    t.areaPaste = callOnRoot(root, [](RootPage& r) { AreaEditLogic::paste(r.editState().areaModel()); });
    t.areaDelete = callOnRoot(root, [](RootPage& r) { AreaEditLogic::deleteLayers(r.editState().areaModel()); });
    t.areaReset = callOnRoot(root, [](RootPage& r) { AreaEditLogic::reset(r.editState().areaModel()); });
    t.areaRotate = onRoot(root, [](RootPage& r, QPointer<QWidget> c) {
        return AreaEditOperationLogic::rotateArea(c, r.editState().areaModel());
    });
    t.selectAll = callOnRoot(root, [](RootPage& r) { AreaEditOperationLogic::selectAll(r.editState().areaModel()); });
    t.deselect = callOnRoot(root, [](RootPage& r) { AreaEditOperationLogic::deselect(r.editState().areaModel()); });

    // Region-parameter editor.
    t.regionCopy = callOnRoot(root, [](RootPage& r) {
        // The region operations fetch the page notifier and the environment anew on each run and
        // keep neither between runs.
        RegionParameterEditLogic::copy(r.editState().regionPage(), r.editState().regionEnvironment());
    });
    t.regionPaste = callOnRoot(root, [](RootPage& r) {
        RegionParameterEditLogic::paste(r.editState().regionPage(), r.editState().regionEnvironment());
    });
    t.regionDelete = callOnRoot(root, [](RootPage& r) {
        RegionParameterEditLogic::remove(r.editState().regionPage(), r.editState().regionEnvironment());
    });
    t.regionReset = callOnRoot(root, [](RootPage& r) {
        RegionParameterEditLogic::reset(r.editState().regionPage(), r.editState().regionEnvironment());
    });

    // Sensor-parameter editor.
    t.parameterInitializeEditValues =
        callOnRoot(root, [](RootPage& r) { r.editState().parameterPage().initializeEditValues(); });
    t.parameterDiscardEditValue =
        callOnRoot(root, [](RootPage& r) { r.editState().parameterPage().discardEditValue(); });

    // Reference-area editor, per layer.
    auto onReference = [page](void (ReferencePageNotifier::*call)(int)) {
        // Binds one void(int) member of the reference notifier to the guarded page. The layer
        // comes from the caller and is passed on unchecked: calling referenceUndo with 2 ends in
        // undo(2). These run directly and return no task.
        return [page, call](int layer) {
            if (RootPage* current = RootPage::of(page)) (current->editState().referencePage().*call)(layer);
        };
    };
    t.referenceUndo = onReference(&ReferencePageNotifier::undo);
    t.referenceRedo = onReference(&ReferencePageNotifier::redo);
    t.referenceCopy = onReference(&ReferencePageNotifier::copy);
    t.referenceCut = onReference(&ReferencePageNotifier::cut);
    t.referencePaste = onReference(&ReferencePageNotifier::paste);
    t.referenceResetLayer = onReference(&ReferencePageNotifier::resetLayer);
    t.referenceDeleteLayer = onReference(&ReferencePageNotifier::deleteLayer);
    t.repaintCanvasAreas = [page] {
        if (RootPage* current = RootPage::of(page)) current->canvasController().repaintArea(true);
    };

    // View.
    t.switchDistanceDisplay = onRoot(root, [](RootPage& r, QPointer<QWidget>) {
        MultiMeasurementCanvasController* canvases = &r.canvasController();
        // The flag is a getter and setter pair over the live controller, so the action reads the
        // value current at that moment. The stored preference is passed beside it as a separate
        // argument.
        MeasurementSettingAction::Flag flag{[canvases] { return canvases->displayRange(); },
                                            [canvases](bool value) { canvases->setDisplayRange(value); }};
        return MeasurementSettingAction::switchDistanceDisplay(r.preferences().displayRange(), flag);
    });
    t.switchIntensityDisplay = onRoot(root, [](RootPage& r, QPointer<QWidget>) {
        MultiMeasurementCanvasController* canvases = &r.canvasController();
        MeasurementSettingAction::Flag flag{[canvases] { return canvases->displayIntensity(); },
                                            [canvases](bool value) { canvases->setDisplayIntensity(value); }};
        return MeasurementSettingAction::switchIntensityDisplay(r.preferences().displayIntensity(), flag);
    });
    t.toggleVisibleTable = callOnRoot(root, [](RootPage& r) {
        MultiMeasurementCanvasController& canvases = r.canvasController();
        // Inverts the value the controller has now, so a visible table becomes hidden. The repaint
        // comes second so that it draws with the new setting.
        canvases.setDataTableVisible(!canvases.isDataTableVisible());
        canvases.repaintMeasurement();
    });

    // Communication.
    t.connectToSensor = onRoot(root, [](RootPage&, QPointer<QWidget> c) { return connectFromMenu(c); });
    t.disconnectSensor = onRoot(root, [](RootPage&, QPointer<QWidget> c) { return SensorActionLogic::disconnectSensor(c); });
    t.showSensorInfo = onRoot(root, [](RootPage&, QPointer<QWidget> c) { return SensorActionLogic::showSensorInfo(c); });
    t.rebootSensor = onRoot(root, [](RootPage&, QPointer<QWidget> c) { return SensorActionLogic::rebootSensor(c); });
    t.readAllSetting = onRoot(root, [](RootPage&, QPointer<QWidget> c) { return SensorActionLogic::readAllSetting(c); });
    t.writeAllSetting =
        onRoot(root, [](RootPage&, QPointer<QWidget> c) { return SensorActionLogic::writeAllSetting(c); });
    return t;
}

}  // namespace RootToolOperationContextDetail

ToolOperationContext RootToolOperationContext::make(RootPage& root) {
    using namespace RootToolOperationContextDetail;
    ToolOperationContext context;
    QPointer<RootPage> page(&root);
    // A function rather than a stored value: each call reads the page afresh.
    context.state = [page] { return page ? readState(*page) : ToolOperationState{}; };
    context.listen = [page](std::function<void()> listener) {
        if (!page) return qor::Subscription();
        // One handle for every registration: dropping it ends them all.
        auto shared = std::make_shared<std::function<void()>>(std::move(listener));
        auto handles = std::make_shared<std::vector<qor::Subscription>>();
        // Every registration gets a small closure over the one shared listener, so the listener
        // and what it captured are not copied for each notifier.
        auto call = [shared] { (*shared)(); };
        RootEditState& edit = page->editState();
        // One entry for each source readState() uses. Without its entry, a changed value would
        // leave the menus showing the old state until something else changed. An action that
        // touches several sources can call the listener several times, so the listener must bear
        // repeated calls.
        handles->push_back(page->sharedState().rootPageNotifier().listen(call));
        handles->push_back(page->sensorState().connectingNotifier().listen(call));
        handles->push_back(edit.editorPage().listen(call));
        handles->push_back(edit.areaModel().listen(call));
        handles->push_back(edit.areaHistory().listen(call));
        handles->push_back(edit.previews().listen(call));
        handles->push_back(edit.parameterPage().listen(call));
        handles->push_back(edit.regionPage().listen(call));
        handles->push_back(edit.referencePage().listen(call));
        handles->push_back(edit.referenceHistory().listen(call));
        handles->push_back(edit.referenceClipboard().listen(call));
        handles->push_back(page->sensorState().sensorInformationNotifier().listen(call));
        handles->push_back(page->canvasController().listen(call));
        // This callback shares ownership of the vector, which keeps the registrations alive after
        // the function returns; clearing it drops them together.
        return qor::Subscription([handles] { handles->clear(); });
    };
    context.targets = makeTargets(root);
    return context;
}

}  // namespace app
