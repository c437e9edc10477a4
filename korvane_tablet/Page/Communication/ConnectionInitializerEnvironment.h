#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Protocol/CommType.h"

class QWidget;

namespace app {

class EditorModePageNotifier;
class IEditorPageNotifierBase;
class LayerDrawRecordNotifier;
class LocalDatabaseProvider;
class ParameterPageNotifier;
class RegionParameterPageNotifier;
class SensorModelBase;
class SensorServiceProvider;

// What the connection start-up sequence reads and drives outside itself. The root page fills it
// from its shared state objects (root state, canvas controller, log player, pages); tests fill it
// with their own. A callback left empty does nothing and reads as false / none; a page left null
// is skipped.
struct ConnectionInitializerEnvironment {
    // --- sensor side and preferences -----------------------------------------------------------
    SensorServiceProvider* service = nullptr;
    // The preference items "grouping" and "isSetDelayForEachArea".
    LocalDatabaseProvider* preferences = nullptr;

    // --- root state ----------------------------------------------------------------------------------
    // RootPageNotifier.commType.
    std::function<qor::CommType()> commType;
    // RootPageNotifier.sensorModel: the selected plug-in, none for an unsupported sensor.
    std::function<const SensorModelBase*()> sensorModel;
    // Makes the plug-in (none: no model) the root state's sensor model. Called only when the model
    // name changes, so the root keeps its own object for the same model.
    std::function<void(std::unique_ptr<SensorModelBase>)> setSensorModel;
    // The measurement-control flag (the answer of the first stop); the root notifies.
    std::function<void(bool)> setMeasurementControl;
    // RootPageNotifier.editDiscardFlag := value; the root notifies.
    std::function<void(bool)> setEditDiscardFlag;

    // --- view mode -------------------------------------------------------------------------------------
    std::function<bool()> isMonitorView;
    std::function<bool()> isAreaEditorView;
    // The operation of the current view mode is the monitor's (empty: isMonitorView).
    std::function<bool()> isMonitorOperation;
    // The view mode shows canvases: monitor, areaEditor, refAreaEditor or ioSimulation.
    std::function<bool()> showsCanvases;
    // The view mode becomes monitor.
    std::function<void()> switchToMonitor;

    // --- log player and canvases -------------------------------------------------------------------
    // LogPlayerNotifier.initialize: unloads a loaded scan log.
    std::function<void()> unloadScanLog;
    // MultiMeasurementCanvasController.updateIN.
    std::function<void(std::shared_ptr<const qor::VntInformation>)> updateCanvasInformation;
    // MultiMeasurementCanvasController.displayedLayerId.
    std::function<int()> displayedLayerId;
    // One canvas per sensor layer: multi-layer sensors get canvases added up to `layers` (existing
    // ones stay); other sensors keep one canvas, whose name label is hidden.
    std::function<void(bool multiLayer, int layers)> sizeCanvases;
    // repaintArea(forceRepaint) / repaintBackground on every canvas.
    std::function<void(bool force)> repaintAreas;
    std::function<void()> repaintBackgrounds;
    // The step grouping of the canvases and of the measurement drawing.
    std::function<void(int)> setGrouping;

    // --- pages ------------------------------------------------------------------------------------------
    LayerDrawRecordNotifier* areaModel = nullptr;
    EditorModePageNotifier* editorPage = nullptr;
    RegionParameterPageNotifier* regionPage = nullptr;
    ParameterPageNotifier* parameterPage = nullptr;
    // RootPageLogic.getEditPageList: area editor, reference, region parameters, sensor parameters.
    std::function<std::vector<IEditorPageNotifierBase*>()> editPages;
    // AreaPreviewNotifier.repaintAll.
    std::function<void()> repaintAllPreviews;
    // The area edit model's own check that every area's regions hold the same region parameters
    // (sensors whose region parameters belong to the areas).
    std::function<bool()> layerRegionParamsSameValue;

    // The reference page (ReferencePageNotifier), reached only through these.
    struct Reference {
        // A reference parameter was read (failed false) or not (failed true).
        std::function<void(const std::string& name, bool failed)> setParameterError;
        // After a failed parameter read: every reference parameter without an unedited value takes
        // its default as edited and unedited value; the page notifies.
        std::function<void()> initializeUnreadParameters;
        // A reference layer was read (failed false) or not.
        std::function<void(int layerId, bool failed)> setLayerError;
        std::function<void()> clearAllHistory;
        std::function<void()> discardEditValue;
    } reference;

    // --- where the pages' values came from ----------------------------------------------------
    // What the pages hold as the sequence starts, asked once before the link comes up (or, on a
    // link already up, before the sensor's information is read). keepEdits: the pages hold a sensor's values with the user's edits over them, which the
    // reads keep (set when the callback is empty). project: the project the pages hold without a
    // sensor, as the text of its file; it is applied to the sensor's values once they are read.
    struct HeldPages {
        bool keepEdits = true;
        std::optional<std::string> project;
    };
    std::function<HeldPages()> heldPages;
    // What pending edits made over a sensor's values are to the sensor being connected, once its
    // information is read. Edits over a sensor of another layout (same model) come as their
    // pages' text, applied after the reads as a project of that layout would be (mapped and
    // warned about); edits over a sensor of another model come as the names of their pages, asked
    // about before anything is read over them. Nothing in both when the edits stay edits.
    struct PendingEdits {
        std::optional<std::string> asProject;
        QStringList ofAnotherModel;
        // With ofAnotherModel: the model the edits were made for and the connected one.
        QString editedModel;
        QString connectedModel;
    };
    std::function<PendingEdits(const qor::VntInformation& information)> pendingEditsMeet;
    // The pages have been read (and a held project applied over them): from now on they hold
    // the sensor's values.
    std::function<void()> pagesFromSensor;
    // The sequence that asked heldPages has ended, the link closed unless it runs: `read` when
    // pagesFromSensor was called, `started` when the measurement runs.
    std::function<void(bool read, bool started)> connectionEnded;
    // Applies a held project's file text to the pages of the connected sensor as opening the file
    // would: a project of another model is refused with its message, one of another layout is
    // mapped and warned about.
    std::function<QCoro::Task<>(QWidget* context, std::string project)> applyProject;

    // --- dialogs ------------------------------------------------------------------------------------------
    // Asks for the Bluetooth password: the entered text, none when cancelled. Empty: the
    // Bluetooth password dialog on the context.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* context)> askPassword;

    // --- a reconnection the program made by itself ------------------------------------------------
    // Bluetooth: authenticates once with the stored password instead of asking, its result not
    // looked at.
    bool storedPassword = false;
    // The measurement starts again in the protection mode the sensor reports, its first scan
    // checked, instead of the mode of the kind of work.
    bool restartInTheSensorsMode = false;
};

}  // namespace app
