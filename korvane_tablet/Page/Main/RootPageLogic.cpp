/*
 * Carries changes of the sensor, the view mode and the stored preferences over to the canvases and
 * the editing pages, and runs the operation dialog that opens the program. After the first frame
 * the stored display settings are restored, then the dialog returns until one operation is done or
 * it is dismissed. From then on listeners call the update methods, which read the present values
 * from the notifiers of the root page instead of being handed them. Coroutines hold their widget
 * through a QPointer and look the root page up again after waiting, before they touch its states,
 * because the window may close in the meantime.
 */
#include "Page/Main/RootPageLogic.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "Page/Actions/SensorActionLogic.h"
#include "Page/Communication/ConnectionInitializer.h"
#include "Page/Main/ContentView/AreaDrawData/AreaEditorPageLogic.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordLogic.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementPaintState.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/OptionMode/DotSize.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/Dialog/ConnectionSettingsDialog.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Model/SensorModelBase.h"
#include "Page/Main/Dialog/OperationSelectDialog.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/RootRecordingState.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/ViewModeExtension.h"
#include "Page/Preference/LocalDatabaseProvider.h"

namespace app {

namespace {
// Stays 1.0 until initializeSensorInformation derives it from a sensor's maximum range. It is one
// value for the whole process, so a later sensor replaces it for everyone who reads
// maxRangeScale().
double gRootPageLogicMaxRangeScale = 1.0;

// The link a scan time-out's reconnection brought back up may lead to a sensor that was
// restarted, changed by another tool or replaced: the start-up of a connection runs over it, so
// the pages are read again (pending edits kept over them and asked about as at any connection).
// The user stays on the page they work on.
QCoro::Task<bool> startUpAfterReconnection(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return false;
    ConnectionInitializerEnvironment env = RootPageLogic::connectionEnvironment(*root);
    // connectionEnvironment fills this with a callback that sets the view mode to monitor.
    // Emptying it is what leaves the user on their page, so it has to happen before the
    // environment is moved into the initializer.
    env.switchToMonitor = nullptr;
    env.storedPassword = true;
    env.restartInTheSensorsMode = true;
    ConnectionInitializer initializer(context, std::move(env));
    co_return co_await initializer.perform();
}
}  // namespace

double RootPageLogic::maxRangeScale() {
    return gRootPageLogicMaxRangeScale;
}

QCoro::Task<> RootPageLogic::afterFirstFrame(QPointer<QWidget> context) {
    if (!context) co_return;
    // Waited for before the dialog opens, so that whatever the user starts from it is drawn with
    // the restored settings.
    co_await loadPreviousSettings(context);
    if (!context) co_return;
    // What the chosen operation had taken (a scan log's file selection) is given back when it fails.
    UnhandledError::over(context).start(showOperationSelectDialog(context), [context] {
        // The handler runs later than this method, so it finds the root page again through the
        // guarded pointer and does nothing once the window is gone.
        if (RootPage* root = RootPage::of(context)) {
            root->recordingState().logExtractor().giveBackAfterFailure(root->recordingState().player());
        }
    });
}

QCoro::Task<> RootPageLogic::loadPreviousSettings(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return;
    LocalDatabaseProvider& preferences = root->preferences();
    // The twelve values are read into locals before the first one is applied. The setters below
    // then run without a wait between them, and the display does not change piece by piece while
    // the preferences are still being read.
    const double rotationAngle = co_await preferences.rotationAngle().getValue();
    const bool multiTapRotation = co_await preferences.isEnabledMultiTapRotation().getValue();
    const bool delayForEachArea = co_await preferences.isSetDelayForEachArea().getValue();
    const QString rangeDrawMode = co_await preferences.rangeDrawMode().getValue();
    const QString intensityDrawMode = co_await preferences.intensityDrawMode().getValue();
    const QString rangeDotsize = co_await preferences.rangeDotsize().getValue();
    const QString intensityDotsize = co_await preferences.intensityDotsize().getValue();
    const bool displayRange = co_await preferences.displayRange().getValue();
    const bool displayIntensity = co_await preferences.displayIntensity().getValue();
    const bool errorAsMaxValue = co_await preferences.handleErrorAsMaxValue().getValue();
    const bool useGR = co_await preferences.useGR().getValue();
    const qint64 grouping = co_await preferences.grouping().getValue();
    // The window may have closed during the reads, so the root page is looked up afresh before its
    // states are used.
    root = RootPage::of(context);
    if (!root) co_return;
    // The display as the user last left it, through the same objects the options page and
    // the rotation dialog set, so a start ends where a change there would.
    root->editState().editorPage().setIsSetDelayForEachArea(delayForEachArea);
    // Stored in degrees and turned the other way from the canvases' radians: 90 becomes about
    // -1.571. A stored value that is infinite or not a number gives no rotation, so it cannot
    // reach the drawing.
    const double rotation = std::isfinite(rotationAngle) ? -rotationAngle * std::numbers::pi / 180.0 : 0.0;
    MultiMeasurementCanvasController& canvases = root->canvasController();
    canvases.setRotRad(rotation);
    // The previews get the same angle as the canvases, otherwise an area would appear turned
    // differently in its preview row.
    root->editState().previews().setRad(rotation);
    canvases.setEnableMultiTapRotation(multiTapRotation);
    MeasurementPaintState& paint = MeasurementPaintState::instance();
    // Modes and dot sizes are stored by name and translated here. The paint state is one instance
    // for the program, so these assignments need no canvas reference.
    paint.rangeDrawMode = DrawModeName::fromName(rangeDrawMode);
    paint.intensityDrawMode = DrawModeName::fromName(intensityDrawMode);
    paint.rangeDotSize = DotSizeName::drawnSize(DotSizeName::fromName(rangeDotsize));
    paint.intensityDotSize = DotSizeName::drawnSize(DotSizeName::fromName(intensityDotsize));
    canvases.setDisplayRange(displayRange);
    canvases.setDisplayIntensity(displayIntensity);
    paint.errorAsMaxValue = errorAsMaxValue;
    canvases.setDistanceOnly(useGR);
    // Goes through setGrouping so that a stored value out of range is dropped instead of being
    // narrowed to an int.
    setGrouping(*root, grouping);
}

// Used for the stored preference and for the value that a connection's start-up passes in. The
// canvases and the paint state each hold the grouping, so both are set here together; setting one
// alone would leave them disagreeing.
void RootPageLogic::setGrouping(RootPage& root, qint64 grouping) {
    // Nothing for a value that is no step count: the drawing keeps the grouping it has.
    if (grouping <= 0 || grouping > std::numeric_limits<int>::max()) return;
    // The cast loses nothing after the range check: with a 32-bit int, 3000000000 has already been
    // turned away, as have 0 and negative values.
    root.canvasController().setGrouping(static_cast<int>(grouping));
    MeasurementPaintState::instance().grouping = static_cast<int>(grouping);
}

// Returns the subscriptions for the caller to hold. The two hooks are stored in the sensor service
// instead and are not part of the list. Without a root page above the widget the list is empty and
// no hook is set.
std::vector<qor::Subscription> RootPageLogic::addNotifierListeners(QWidget* context) {
    RootPage* root = RootPage::of(context);
    std::vector<qor::Subscription> listeners;
    if (!root) return listeners;
    // The callbacks can fire after the widget is gone, so they capture a guarded pointer and test
    // it instead of holding the raw one.
    QPointer<QWidget> guard(context);
    RootSensorState& sensor = root->sensorState();
    listeners.push_back(sensor.areaDataNotifier().listen([this, guard] {
        if (guard) areaDataUpdated(guard);
    }));
    // One hook, replaced: whenever measurement stops, the latest scan becomes an empty
    // one unless the user paused the display.
    sensor.sensorService().setStopAcquisitionHook([guard] {
        RootPage* page = RootPage::of(guard);
        if (!page || page->sharedState().rootPageNotifier().isPausing()) return;
        // An empty scan takes measurementDataUpdated into its clearing branch while the monitor is
        // asked for, so the canvases do not keep showing a scan that is no longer being measured.
        page->sensorState().measurementDataNotifier().update(qor::MeasurementData{});
    });
    sensor.sensorService().setReconnectedHook([guard] { return startUpAfterReconnection(guard); });
    listeners.push_back(sensor.connectingNotifier().listen([this, guard] {
        if (guard) connectionStateUpdated(guard);
    }));
    listeners.push_back(sensor.sensorStateNotifier().listen([this, guard] {
        if (guard) currentStateUpdated(guard);
    }));
    listeners.push_back(root->sharedState().contentViewNotifier().listen([this, guard] {
        if (guard) viewModeUpdated(guard);
    }));
    return listeners;
}

// The other layers' canvases stand beside the main one on the monitor of a sensor that
// measures every layer at once, over a network link.
void RootPageLogic::updateSubPlots(RootPage& root) {
    const ViewMode shown = root.sharedState().contentViewNotifier().currentViewMode();
    const auto information = root.sensorState().sensorInformationNotifier().value();
    const bool bluetooth = root.sharedState().rootPageNotifier().commType() == qor::CommType::bluetooth;
    // Layer mode 0 stands for measuring every layer at once. As long as no sensor information has
    // been read the other canvases stay hidden, whatever the link.
    const bool visible = shown == ViewMode::monitor && information && information->layerMode() == 0 && !bluetooth;
    // Called on a change of page as well as on new sensor information, since either can alter the
    // answer. The comparison keeps the canvases from being told again what they already show.
    if (visible != root.canvasController().isSubPlotVisible()) root.canvasController().visibleSubPlot(visible);
}

namespace {

// The same four modes as showsCanvases in connectionEnvironment. The list decides whether an
// arriving scan is drawn and whether old scans are cleared on a change of page.
bool rootPageLogicDrawsScans(ViewMode mode) {
    return mode == ViewMode::monitor || mode == ViewMode::areaEditor || mode == ViewMode::refAreaEditor ||
           mode == ViewMode::ioSimulation;
}

}  // namespace

void RootPageLogic::measurementDataUpdated(RootPage& root) {
    // Two modes are in play: the one asked for decides whether and how the scan is drawn, while
    // the one the content view shows decides whether the current area follows the scan. They can
    // differ while a page is being changed.
    const ViewMode asked = root.sharedState().rootPageNotifier().viewMode();
    if (!rootPageLogicDrawsScans(asked)) return;
    MultiMeasurementCanvasController& canvases = root.canvasController();
    const qor::MeasurementData& scan = root.sensorState().measurementDataNotifier().value();
    const ViewMode shown = root.sharedState().contentViewNotifier().currentViewMode();
    // A negative area number leaves the current area as it is. The editors are left out because
    // they stay on the area being edited, whatever area the sensor is measuring.
    if ((shown == ViewMode::monitor || shown == ViewMode::ioSimulation) && scan.areaNumber >= 0) {
        canvases.setCurrentAreaId(scan.areaNumber);
    }
    const auto information = root.sensorState().sensorInformationNotifier().value();
    // Without sensor information the scan is treated as coming from a sensor with layer mode 0 and
    // a single layer. The lower bound of 1 also covers a reported count of 0.
    const int layerMode = information ? information->layerMode() : 0;
    const int layers = information ? std::max(information->numberOfLayers(), 1) : 1;
    const std::vector<int> ranges(scan.range.begin(), scan.range.end());
    const std::vector<int> intensities(scan.intensity.begin(), scan.intensity.end());
    // Shared by all calls, and of the same type as the scan vectors, so the choice between them
    // below picks a reference and copies nothing.
    static const std::vector<int> none;
    // A scan carries one layer: only the canvas drawing that layer paints again, unless every
    // canvas's scan changed.
    bool everyCanvas = false;
    if (asked == ViewMode::areaEditor || asked == ViewMode::refAreaEditor) {
        if (layerMode == 0) {
            // The editors draw the scan of the layer they edit.
            if (scan.layer == root.editState().editorPage().currentLayerIdValue()) {
                canvases.setMeasurementSource(scan.layer, ranges, intensities);
            }
        } else {
            // A sensor that measures one chosen layer: its scan on that layer's canvas, the
            // other canvases empty.
            for (int layer = 0; layer < layers; ++layer) {
                // The layer mode counts from one and the canvases from zero. With layer mode 2 and
                // three layers, canvas 1 gets the scan, and canvases 0 and 2 get the empty vector.
                const bool measured = layer == layerMode - 1;
                canvases.setMeasurementSource(layer, measured ? ranges : none, measured ? intensities : none);
            }
            everyCanvas = true;
        }
    } else if (!ranges.empty()) {
        canvases.setMeasurementSource(scan.layer, ranges, intensities);
    } else {
        // Outside the editors an empty scan means that there is nothing to show. It clears the
        // canvases together, so they all have to be painted again, not just the one of scan.layer.
        canvases.clearMeasurement();
        everyCanvas = true;
    }
    // The table lists the displayed layer only, so a scan of another layer must not overwrite it.
    // Without sensor information the maximum range is passed as 0.
    if (scan.layer == canvases.displayedLayerId() && canvases.isDataTableVisible()) {
        canvases.updateDataTable(intensities, information ? information->maxRange() : 0, ranges);
    }
    if (everyCanvas) {
        canvases.repaintMeasurement();
    } else {
        canvases.repaintMeasurementOf(scan.layer);
    }
}

void RootPageLogic::viewModeUpdated(QWidget* context) {
    RootPage* root = RootPage::of(context);
    if (!root) return;
    const ViewMode shown = root->sharedState().contentViewNotifier().currentViewMode();
    // The other layers' canvases belong to the monitor alone, so their visibility is settled
    // first, before the canvases learn the new mode and are cleared or repainted.
    updateSubPlots(*root);
    MultiMeasurementCanvasController& canvases = root->canvasController();
    canvases.updateCurrentMode(shown);
    // A scan of the page before is not shown on the next one, unless the display is paused or
    // a scan log is loaded.
    if (rootPageLogicDrawsScans(shown) && !root->sharedState().rootPageNotifier().isPausing() &&
        !root->recordingState().player().isLoaded()) {
        canvases.clearMeasurement();
        canvases.repaintMeasurement(true);
    }
    if (shown == ViewMode::areaEditor || shown == ViewMode::refAreaEditor) {
        // The editors draw the area and layer they edit (the monitor follows the sensor's area).
        const EditorModePageNotifier& editor = root->editState().editorPage();
        // Needed on entry because the monitor lets the current area follow the scans. Without it
        // an editor would open on the area last measured instead of the one selected for editing.
        canvases.setCurrentAreaId(static_cast<int>(editor.currentAreaId()));
        canvases.setCurrentLayerId(static_cast<int>(editor.currentLayerIdValue()));
    }
    if (shown != ViewMode::refAreaEditor) return;
    // The reference editor starts in point mode each time it is shown, whatever edit mode was in
    // use when it was left.
    root->editState().referencePage().setEditMode(ReferenceEditMode::point);
    // A sensor with fewer regions than the editors' current region pulls it back to its last one.
    EditorModePageNotifier& editor = root->editState().editorPage();
    const int maxRegions = root->sensorState().sensorInformationNotifier().value()->maxRegions();
    // Region ids count from zero: with 8 regions, a current region of 10 becomes 7. A reported
    // maximum of 0 changes nothing, as there is no last region to fall back to.
    if (maxRegions > 0 && editor.currentRegionId() > maxRegions - 1) {
        editor.setCurrentRegionId(maxRegions - 1);
        // The canvases keep a region id of their own, so it is corrected together with the
        // editor's.
        root->canvasController().setCurrentRegionId(maxRegions - 1);
    }
}

void RootPageLogic::initializeSensorInformation(QWidget* context) {
    RootPage* root = RootPage::of(context);
    if (!root) return;
    const auto information = root->sensorState().sensorInformationNotifier().value();
    // Scale relative to a range of 60000: a maximum range of 30000 gives 0.5. The divisor is a
    // floating-point number, so the fraction is kept.
    gRootPageLogicMaxRangeScale = information->maxRange() / 60000.0;
    // The layer mode may have just changed with the information, and it decides whether the other
    // layers' canvases are visible.
    updateSubPlots(*root);
    // A connected sensor chooses the model of its own product name; the same model read
    // again (a reconnection, a reboot, a simulation) keeps its pages with their values.
    if (root->sensorState().connectingNotifier().value()) {
        // Kept in a local because selectModel takes a pointer to the name, which has to stay valid
        // during the call. Without a connection the model already chosen is left alone.
        const std::string name = information->productName();
        root->editState().selectModel(&name);
    }
}

// The area edit model adopts the sensor-side areas (pending edits kept unless the root's
// editDiscardFlag is set).
void RootPageLogic::areaDataUpdated(QWidget* context) {
    RootPage* root = RootPage::of(context);
    if (!root) return;
    AreaEditorPageLogic::adoptAreaData(root->editState().areaModel());
}

void RootPageLogic::connectionStateUpdated(QWidget* context) {
    RootPage* root = RootPage::of(context);
    if (!root) return;
    RootPageNotifier& state = root->sharedState().rootPageNotifier();
    // While settings are being written to the sensor, a link that drops or returns changes neither
    // the pause nor the page.
    if (state.isWritingToSensor()) return;
    if (root->sensorState().connectingNotifier().value()) {
        root->editState().dataLife().linkUp();
        return;
    }
    // Reached when the link is lost. A pause left on would keep the stop hook and viewModeUpdated
    // from clearing old scans. The simulation page is left for the monitor, while other pages stay
    // as they are.
    state.setIsPausing(false);
    if (state.viewMode() == ViewMode::ioSimulation) state.setViewMode(ViewMode::monitor);
}

void RootPageLogic::currentStateUpdated(QWidget* context) {
    RootPage* root = RootPage::of(context);
    if (!root) return;
    // Only the error state matters here: it ends a simulation by going back to the monitor. Other
    // states and other pages are unaffected.
    if (root->sensorState().sensorStateNotifier().value() != qor::SensorState::error) return;
    RootPageNotifier& state = root->sharedState().rootPageNotifier();
    if (state.viewMode() == ViewMode::ioSimulation) state.setViewMode(ViewMode::monitor);
}

QCoro::Task<> RootPageLogic::showOperationSelectDialog(QPointer<QWidget> context) {
    while (context) {
        const std::optional<InitialOperation> operation = co_await OperationSelectDialog::show(context);
        // Dismissing the dialog without a choice ends the loop just as a finished operation does,
        // and so does the window closing.
        if (!context || !operation) co_return;
        bool done = false;
        switch (*operation) {
            case InitialOperation::connectSensor: {
                std::optional<bool> outcome;
                do {
                    // No value means that the connection failed, so the connection is asked for
                    // again directly. False means it was cancelled and leads back to the operation
                    // dialog; true ends the loop.
                    outcome = co_await connectToSensor(context);
                } while (!outcome && context);
                // The value can be missing here only if the window closed during the inner loop.
                // That counts as done, so no further dialog is opened.
                done = outcome.value_or(true);
                break;
            }
            case InitialOperation::createNewProject:
                done = co_await createNewProject(context);
                break;
            case InitialOperation::openProject:
                done = co_await openProject(context);
                break;
            case InitialOperation::playLog:
                done = co_await selectAndReadLog(context);
                break;
        }
        if (done) co_return;
    }
}

// The connection dialog, then the start-up sequence. Cancel goes back to the operation
// dialog; a connection that did not reach the measurement asks for the link again.
QCoro::Task<std::optional<bool>> RootPageLogic::connectToSensor(QPointer<QWidget> context) {
    const SensorActionLogic::ConnectOutcome outcome = co_await SensorActionLogic::connectToSensor(context);
    switch (outcome) {
        case SensorActionLogic::ConnectOutcome::cancelled:
            co_return false;
        case SensorActionLogic::ConnectOutcome::failed:
            co_return std::nullopt;
        // A window that has gone is reported like a started connection: there is nobody left to
        // ask, and true stops the loop in showOperationSelectDialog.
        case SensorActionLogic::ConnectOutcome::gone:
        case SensorActionLogic::ConnectOutcome::started:
            break;
    }
    co_return true;
}

// The pointers lead to objects held by the root's edit state. The caller does not own them and may
// use them only while the root page exists.
std::vector<IEditorPageNotifierBase*> RootPageLogic::getEditPageList(RootPage& root) {
    RootEditState& edit = root.editState();
    return {&edit.areaModel(), &edit.referencePage(), &edit.regionPage(), &edit.parameterPage()};
}

// Gathers what a connection's start-up may do to the program as callbacks and pointers, so the
// initializer needs no root page. They refer to the root's own objects, so the result must not be
// used after the root page is gone. A caller may still replace entries before passing it on, as
// startUpAfterReconnection does.
ConnectionInitializerEnvironment RootPageLogic::connectionEnvironment(RootPage& root) {
    RootPageNotifier& state = root.sharedState().rootPageNotifier();
    RootEditState& edit = root.editState();
    MultiMeasurementCanvasController& canvases = root.canvasController();
    ConnectionInitializerEnvironment env;
    env.service = &root.sensorState().sensorService();
    env.preferences = &root.preferences();
    env.commType = [&state] { return state.commType(); };
    env.sensorModel = [&state] { return state.sensorModel(); };
    // Only the model's name is taken from the object passed in, which is destroyed when the
    // callback returns. The edit state selects its own model by that name; a null model is passed
    // on as a null name.
    env.setSensorModel = [&edit](std::unique_ptr<SensorModelBase> model) {
        if (!model) {
            edit.selectModel(nullptr);
            return;
        }
        const std::string name = model->information().modelName();
        edit.selectModel(&name);
    };
    env.setEditDiscardFlag = [&state](bool value) { state.setEditDiscardFlag(value); };
    env.isMonitorView = [&state] { return state.viewMode() == ViewMode::monitor; };
    env.isAreaEditorView = [&state] { return state.viewMode() == ViewMode::areaEditor; };
    env.isMonitorOperation = [&state] { return state.operationMode() == OperationMode::monitor; };
    env.showsCanvases = [&state] {
        const ViewMode mode = state.viewMode();
        return mode == ViewMode::monitor || mode == ViewMode::areaEditor || mode == ViewMode::refAreaEditor ||
               mode == ViewMode::ioSimulation;
    };
    env.switchToMonitor = [&state] { state.setViewMode(ViewMode::monitor); };
    env.updateCanvasInformation = [&canvases](std::shared_ptr<const qor::VntInformation> information) {
        if (information) canvases.updateIN(*information);
    };
    env.displayedLayerId = [&canvases] { return canvases.displayedLayerId(); };
    // A sensor with several layers gets at least the canvases it needs; otherwise the set is cut
    // back to a single one.
    env.sizeCanvases = [&canvases](bool multiLayer, int layers) {
        if (multiLayer) {
            canvases.growTo(layers);
        } else {
            canvases.shrinkTo(1);
        }
    };
    env.repaintAreas = [&canvases](bool force) { canvases.repaintArea(force); };
    env.repaintBackgrounds = [&canvases] { canvases.repaintBackground(); };
    env.setGrouping = [&root](int value) { setGrouping(root, value); };
    env.areaModel = &edit.areaModel();
    env.editorPage = &edit.editorPage();
    env.regionPage = &edit.regionPage();
    env.parameterPage = &edit.parameterPage();
    // Captured as a pointer by value, so the callback does not refer to this function's own
    // parameter. The list is built anew on each call.
    RootPage* page = &root;
    env.editPages = [page] { return getEditPageList(*page); };
    env.layerRegionParamsSameValue = [&edit] { return LayerDrawRecordLogic::areRegionParamsSameValue(edit.areaModel()); };
    ReferencePageNotifier& reference = edit.referencePage();
    env.reference.setParameterError = [&reference](const std::string& name, bool failed) {
        reference.setParameterError(name, failed);
    };
    env.reference.initializeUnreadParameters = [&reference] {
        for (const auto& name : reference.keys()) {
            // A parameter that already has an original value keeps it. The others receive their
            // default, or no value at all where there is no default either.
            if (reference.parameter(EditableObjectType::original, name)) continue;
            const auto value = reference.parameter(EditableObjectType::def, name);
            reference.setParameter({name, value ? std::optional<std::int64_t>(*value) : std::nullopt}, true);
        }
        // Sent once after the loop, so listeners see the completed set instead of being called by
        // this line for each parameter.
        reference.notify();
    };
    env.reference.setLayerError = [&reference](int layerId, bool failed) { reference.setLayerError(layerId, failed); };
    env.reference.clearAllHistory = [&reference] { reference.clearAllHistory(); };
    env.reference.discardEditValue = [&reference] { reference.discardEditValue(); };
    // The same object that connectionStateUpdated tells about the link coming up. It follows the
    // held pages and pending edits through the start-up by way of the callbacks below.
    PageDataLife& life = edit.dataLife();
    env.heldPages = [&life] { return life.connectionStarts(); };
    env.pendingEditsMeet = [&life](const qor::VntInformation& information) {
        return life.pendingEditsMeet(information);
    };
    env.pagesFromSensor = [&life] { life.pagesRead(); };
    env.connectionEnded = [&life](bool read, bool started) { life.connectionEnded(read, started); };
    env.applyProject = [&edit](QWidget* context, std::string project) {
        return edit.fileActions().applyHeldProject(context, std::move(project));
    };
    return env;
}

QCoro::Task<bool> RootPageLogic::createNewProject(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    // In these operations true means that the dialog loop may end. A closed window therefore
    // returns true, while a cancelled or failed creation returns false and brings the dialog back.
    if (!root) co_return true;
    if (!co_await root->editState().fileActions().createNew(context)) co_return false;
    root = RootPage::of(context);
    // Switched only after the creation succeeded, so giving up leaves the present page in view.
    if (root) root->sharedState().rootPageNotifier().setViewMode(ViewMode::areaEditor);
    co_return true;
}

QCoro::Task<bool> RootPageLogic::openProject(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return true;
    PlomExtractor& extractor = root->editState().extractor();
    const bool read = co_await extractor.perform(root->editState().plomNotifier());
    // The extractor belongs to the edit state, so its contents are touched only after the root
    // page has been found again.
    root = RootPage::of(context);
    if (!root) co_return true;
    RootEditState& edit = root->editState();
    if (!read || !extractor.contents()) {
        // The path is dropped when reading fails, and again below when applying fails, so no
        // project counts as open whose contents are not in the pages.
        edit.plomNotifier().clearPath();
        co_return false;
    }
    RootPageNotifier& state = root->sharedState().rootPageNotifier();
    // Set around the applying so that the area model takes over the project's areas instead of
    // keeping pending edits over them.
    state.setEditDiscardFlag(true);
    const bool applied = co_await edit.fileActions().applyReadProject(context, *extractor.contents());
    root = RootPage::of(context);
    if (!root) co_return true;
    // Taken back before the result is looked at, so it is reset after a failure too. Left on, it
    // would make the next area data from the sensor discard the user's edits.
    root->sharedState().rootPageNotifier().setEditDiscardFlag(false);
    if (!applied) {
        root->editState().plomNotifier().clearPath();
        co_return false;
    }
    root->sharedState().rootPageNotifier().setViewMode(ViewMode::areaEditor);
    co_return true;
}

// The loader asks for the file, reads it behind its progress dialog and applies it, or
// says why not; the operation is done once a log is loaded in the player.
QCoro::Task<bool> RootPageLogic::selectAndReadLog(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return true;
    RootRecordingState& recording = root->recordingState();
    co_await recording.logExtractor().loadAndApply(recording.player());
    root = RootPage::of(context);
    if (!root) co_return true;
    // The player is asked rather than the loader: with nothing loaded, a cancelled file selection
    // gives false and the operation dialog appears again.
    co_return root->recordingState().player().isLoaded();
}

}  // namespace app
