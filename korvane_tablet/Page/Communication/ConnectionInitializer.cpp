/*
 * Runs a sensor connection as a chain of coroutines: perform opens the link,
 * _processToStartAcquisition reports the end, and _startUp orders the steps between. The bool
 * steps answer false when the run must stop. The ComStatus steps separate a time-out, which ends
 * the run and closes the link, from other failures, which mark pages or fall back to defaults and
 * let it go on. _env supplies the service, pages and callbacks the steps share, and values read by
 * one step size or select the next, so their order matters. The screen may vanish during an await,
 * which _gone detects.
 */
#include "Page/Communication/ConnectionInitializer.h"

#include <algorithm>

#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/Editable/IEditorPageNotifierBase.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/ParameterMode/ParameterPageNotifier.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModeEnvironment.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageLogic.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterUtility.h"
#include "Page/Main/Dialog/BluetoothAuthDialog.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Model/SensorModelBase.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "app/Translations.h"

namespace app {

using qor::ComStatus;

namespace {

const Translations& connectionInitializerTexts() { return Translations::current(); }

QStringList connectionInitializerReadError() {
    return connectionInitializerTexts().message().readFromSensor().error();
}

}  // namespace

// The context is held in a QPointer, which turns null when the widget is destroyed; _gone rests on
// that. The widget can go while a coroutine is suspended, so the check has to be repeated after an
// await and not just made at the start.
ConnectionInitializer::ConnectionInitializer(QWidget* context, ConnectionInitializerEnvironment environment)
    : _context(context), _env(std::move(environment)), _dialog(std::make_unique<inputs::MessageDialog>(context)) {}

// An empty commType reads as not Bluetooth, so the password step is passed over and the grouping
// stays 1.
bool ConnectionInitializer::_isBluetooth() const {
    return _env.commType && _env.commType() == qor::CommType::bluetooth;
}

bool ConnectionInitializer::_isMonitorView() const { return _env.isMonitorView && _env.isMonitorView(); }

bool ConnectionInitializer::_isAreaEditorView() const { return _env.isAreaEditorView && _env.isAreaEditorView(); }

void ConnectionInitializer::_switchToMonitor() const {
    if (_env.switchToMonitor) _env.switchToMonitor();
}

// Gives the pages in the order the callback lists them, without null entries, so callers can
// dereference each pointer. The list is empty once the screen is gone.
std::vector<IEditorPageNotifierBase*> ConnectionInitializer::_editPages() const {
    if (_gone() || !_env.editPages) return {};
    std::vector<IEditorPageNotifierBase*> pages = _env.editPages();
    pages.erase(std::remove(pages.begin(), pages.end(), nullptr), pages.end());
    return pages;
}

QCoro::Task<> ConnectionInitializer::_showReadError() {
    if (_gone()) co_return;
    co_await _dialog->showError(connectionInitializerReadError());
}

// --- the sequence ------------------------------------------------------------------------------

QCoro::Task<bool> ConnectionInitializer::perform() {
    // A run refused here has not asked heldPages, and connectionEnded is not called for it.
    if (!_env.service || _gone()) co_return false;
    // Taken before the link comes up (which empties the project path) and before the sensor's
    // information reshapes the pages.
    ConnectionInitializerEnvironment::HeldPages held =
        _env.heldPages ? _env.heldPages() : ConnectionInitializerEnvironment::HeldPages{};
    // A link that is already up is used as it is; connect is called only when there is none.
    bool connected = _env.service->isConnecting();
    if (!connected) {
        try {
            // An exception from connect still has to reach the holder of the pages' data, which is
            // told before it is rethrown. Only a plain callback is used in the handler because C++
            // does not allow co_await inside a catch block.
            connected = co_await _env.service->connect();
        } catch (...) {
            if (_env.connectionEnded && !_gone()) _env.connectionEnded(false, false);
            throw;
        }
        if (_gone()) co_return false;
        if (!connected) {
            if (_env.connectionEnded) _env.connectionEnded(false, false);
            co_return false;
        }
    }
    co_return co_await _processToStartAcquisition(std::move(held));
}

// Wraps _startUp so that connectionEnded is called once however it ends, by return or by
// exception, unless the screen is gone.
QCoro::Task<bool> ConnectionInitializer::_processToStartAcquisition(ConnectionInitializerEnvironment::HeldPages held) {
    // The flag lives in this frame and is passed by reference, so its value survives an exception.
    // If the reads succeed and startAcquisition then throws, the holder is told read true, started
    // false.
    bool read = false;
    bool started = false;
    try {
        started = co_await _startUp(std::move(held), read);
    } catch (...) {
        // A step that failed unexpectedly ends the run too: whoever waits for its end is told.
        if (_env.connectionEnded && !_gone()) _env.connectionEnded(read, false);
        throw;
    }
    // Whatever ended the run, the holder of the pages' data hears of it: a run that ended short
    // has closed the link, and the pages go back to what they were as it began.
    if (_env.connectionEnded && !_gone()) _env.connectionEnded(read, started);
    co_return started;
}

// Each early co_return false ends the run. The link is closed by the step that failed or, after
// the model question, right here, so the caller has only to report the end.
QCoro::Task<bool> ConnectionInitializer::_startUp(ConnectionInitializerEnvironment::HeldPages held, bool& read) {
    SensorServiceProvider& service = *_env.service;
    if (_env.unloadScanLog) _env.unloadScanLog();

    // The answer is passed on as the measurement-control flag and does not end the run when it is
    // false.
    const bool stopped = co_await service.stopAcquisition();
    if (_gone()) co_return false;
    if (_env.setMeasurementControl) _env.setMeasurementControl(stopped);

    if (!co_await loadInformation()) co_return false;
    if (_gone()) co_return false;

    // Taken after loadInformation has succeeded, so it describes the sensor now connected. The
    // canvases, the layer count and the pending-edit check below use this same object.
    const auto information = service.currentInformation();
    ConnectionInitializerEnvironment::PendingEdits pending;
    // Asked before any area or parameter is read, while the pages still hold the user's edits.
    // With no callback both parts of pending stay empty and held is left as perform took it.
    if (_env.pendingEditsMeet && information) pending = _env.pendingEditsMeet(*information);
    // This case is tested first, so when both parts are filled the edits travel as a project and
    // no question is asked. The text replaces any project already in held.
    if (pending.asProject) {
        // Never written into another area silently: the reads replace the pages and the edits
        // come back over them as a project of their layout would, warned about.
        held.keepEdits = false;
        held.project = std::move(pending.asProject);
    } else if (!pending.ofAnotherModel.isEmpty()) {
        // Edits made for another model have no place on this sensor: the question names both
        // models and what each answer does. Kept, the edits end the connection, and the user is
        // told so.
        const auto& otherModel = connectionInitializerTexts().message().readFromSensor().otherModel();
        QStringList lines(otherModel.question().arg(pending.editedModel, pending.connectedModel));
        for (const QString& page : pending.ofAnotherModel) lines << QStringLiteral("- ") + page;
        lines << otherModel.answers().arg(pending.connectedModel);
        // The answer is needed before the reads, which would otherwise put this sensor's values
        // over edits made for another model.
        const bool discard = co_await _dialog->showConfirm(lines);
        if (_gone()) co_return false;
        if (!discard) {
            co_await service.disconnect();
            if (_gone()) co_return false;
            co_await _dialog->showNotification(QStringList(otherModel.closed().arg(pending.editedModel)));
            co_return false;
        }
        // With keepEdits false, _readParamsToStartAcquisition raises the discard flag for the
        // reads.
        held.keepEdits = false;
    }

    // Placed after the question about another model's edits, so a user who keeps those edits is
    // not asked for a password first.
    if (!co_await _authenticateBle()) co_return false;
    if (_gone()) co_return false;

    if (_env.updateCanvasInformation) _env.updateCanvasInformation(information);
    const bool monitorOperation = _env.isMonitorOperation ? _env.isMonitorOperation() : _isMonitorView();
    // The layer comes from the canvas in monitor operation and from the editor page otherwise. It
    // stays 0 when the callback or page it would come from is absent.
    int layer = 0;
    if (monitorOperation) {
        layer = _env.displayedLayerId ? _env.displayedLayerId() : 0;
    } else if (_env.editorPage) {
        layer = _env.editorPage->currentLayerId();
    }
    service.setCurrentAcquisitionLayerId(_isBluetooth(), layer);

    // Without a plug-in the whole block is skipped: no canvases are sized, no pages read and no
    // view switched here. The measurement is still started below.
    const bool supported = _env.sensorModel && _env.sensorModel() != nullptr;
    if (supported) {
        const bool multiLayer = information->supportsMultiLayer();
        if (_env.sizeCanvases) _env.sizeCanvases(multiLayer, information->_getValue<int>("number_of_layers", 1));

        const bool readAll = co_await _readParamsToStartAcquisition(held.keepEdits);
        if (_gone()) co_return false;
        // The flag applies only to the reads, so it is lowered before their result is looked at; a
        // failed read leaves it lowered too.
        if (_env.setEditDiscardFlag) _env.setEditDiscardFlag(false);
        if (!readAll) co_return false;

        // Runs after the reads, since they would overwrite the project's values, and before read
        // becomes true, so an exception while applying it is reported as pages not read.
        if (held.project && _env.applyProject) {
            co_await _env.applyProject(_context, *held.project);
            if (_gone()) co_return false;
        }
        read = true;
        if (_env.pagesFromSensor) _env.pagesFromSensor();

        co_await _showMessageToDiscardEditData();
        if (_gone()) co_return false;

        if (_env.repaintAreas) _env.repaintAreas(true);
        if (_env.showsCanvases && _env.showsCanvases() && _env.repaintBackgrounds) _env.repaintBackgrounds();

        // The stored grouping is used on a Bluetooth link only. Any other link gets 1, which also
        // replaces a grouping left from an earlier connection.
        int grouping = 1;
        if (_isBluetooth() && _env.preferences) {
            grouping = static_cast<int>(co_await _env.preferences->grouping().getValue());
            if (_gone()) co_return false;
        }
        if (_env.setGrouping) _env.setGrouping(grouping);
        _switchToMonitor();
    }

    // The first argument is true only if the sensor reports protection mode at this moment; the
    // second asks for the first scan to be checked.
    if (_env.restartInTheSensorsMode) {
        co_return co_await service.startAcquisition(service.state() == qor::SensorState::protectionMode, true);
    }
    co_return co_await service.startAcquisition();
}

// Can be called without perform, so it checks the service and the screen itself. It answers true
// for an unsupported model as well: the information was read, and the caller finds out about the
// plug-in by asking sensorModel.
QCoro::Task<bool> ConnectionInitializer::loadInformation() {
    if (!_env.service || _gone()) co_return false;
    SensorServiceProvider& service = *_env.service;
    const auto& texts = connectionInitializerTexts().message();

    const bool loaded = co_await service.keepLoadingInformation();
    if (_gone()) co_return false;
    if (!loaded) {
        // The service has told the user what failed (the read, or the wait for the sensor to be
        // ready), once; the run ends once the link is closed.
        co_await service.disconnect();
        co_return false;
    }

    const auto information = service.currentInformation();
    const std::string productName = information->productName();
    std::unique_ptr<SensorModelBase> plugin = PluginFactory::make(productName);
    const SensorModelBase* current = _env.sensorModel ? _env.sensorModel() : nullptr;
    // Models are compared by the plug-in's model name, not by product name, so two products served
    // by the same model keep the current object. With no plug-in for the product this is false,
    // and the root is given none.
    const bool sameModel =
        current && plugin && current->information().modelName() == plugin->information().modelName();
    if (!sameModel && _env.setSensorModel) _env.setSensorModel(std::move(plugin));

    // Asked again from the root, because plugin has been moved from and current may point to an
    // object the root has just replaced.
    const bool supported = _env.sensorModel && _env.sensorModel() != nullptr;
    if (!supported) {
        const auto& notSupported = texts.connect().notSupportedModel();
        QStringList lines;
        lines << notSupported.notice();
        lines << notSupported.detail() + QStringLiteral(" : ") + QString::fromStdString(productName);
        co_await _dialog->showWarning(lines);
        if (_gone()) co_return false;
        if (!_isMonitorView()) _switchToMonitor();
    }

    // A sensor with no areas leaves the area editor nothing to edit.
    if (information->maxAreas() == 0 && _isAreaEditorView()) _switchToMonitor();
    co_return true;
}

// Answers true at once for a link that is not Bluetooth. With askPassword or the dialog, success
// returns true, a time-out shows its message and closes the link, and any other status shows the
// failure message and asks again.
QCoro::Task<bool> ConnectionInitializer::_authenticateBle() {
    if (!_isBluetooth()) co_return true;
    SensorServiceProvider& service = *_env.service;
    if (_env.storedPassword) {
        co_await service.authenticateBluetooth(std::nullopt);
        co_return !_gone();
    }
    const auto& texts = connectionInitializerTexts().message().bluetooth().authentication();
    // No limit on the attempts: the user leaves by cancelling the dialog.
    while (true) {
        std::optional<QString> password;
        // If the screen went while the failure message was up, nothing is asked and the password
        // stays empty, so the check below closes the link.
        if (!_gone()) {
            if (_env.askPassword) {
                password = co_await _env.askPassword(_context);
            } else {
                password = co_await BluetoothAuthDialog::show(_context);
            }
        }
        if (!password || _gone()) {
            co_await service.disconnect();
            co_return false;
        }

        const ComStatus status = co_await service.authenticateBluetooth(password->toStdString());
        if (_gone()) co_return false;
        if (status == ComStatus::success) co_return true;
        if (status == ComStatus::timeout) {
            co_await _dialog->showError(QStringList(texts.timeout()));
            co_await service.disconnect();
            co_return false;
        }
        co_await _dialog->showError(texts.failed());
    }
}

// Reads in a fixed order: areas, reference parameters and area, region parameters, sensor
// parameters. False means the link is closed or the screen is gone. Single failures are gathered
// into one message at the end and still give true.
QCoro::Task<bool> ConnectionInitializer::_readParamsToStartAcquisition(bool keepEdits) {
    SensorServiceProvider& service = *_env.service;
    // Values held without a sensor give way to the sensor's whole: a project is applied over them
    // afterwards, a scan log's are gone.
    if (_env.setEditDiscardFlag) _env.setEditDiscardFlag(!keepEdits);

    const auto information = service.currentInformation();
    bool read = co_await _readAllAreas();
    if (_gone()) co_return false;
    // The reference steps run only after the areas were read, and the reference area only after
    // its parameters, so one time-out stops the remaining traffic.
    if (read && information->supportsReferenceArea()) {
        read = co_await _loadReferenceParameListThenReadParams();
        if (_gone()) co_return false;
        if (read) {
            read = co_await _readReferenceArea();
            if (_gone()) co_return false;
        }
    }
    // _readAllAreas and _readReferenceArea only show their message on a time-out; closing the link
    // is left to this place.
    if (!read) {
        co_await service.disconnect();
        co_return false;
    }

    // Here a false answer needs no disconnect: _loadListThenReadParam has already closed the link.
    // The same holds for the sensor parameters below.
    if (information->supportsMultiLayer()) {
        if (!co_await _loadReadRegionParameter()) co_return false;
        if (_gone()) co_return false;
    }
    if (_env.sensorModel && _env.sensorModel()) {
        if (!co_await _loadReadParameter()) co_return false;
        if (_gone()) co_return false;
    }

    QStringList lines(connectionInitializerTexts().message().readFromSensor().failed());
    bool anyError = false;
    // The marks set during the reads are collected through isError, so the user sees one list of
    // page names instead of a message per failed item.
    for (IEditorPageNotifierBase* page : _editPages()) {
        if (!page->isError()) continue;
        anyError = true;
        lines << QStringLiteral("- ") + page->getPageName();
    }
    if (anyError) co_await _dialog->showError(lines);
    co_return true;
}

QCoro::Task<bool> ConnectionInitializer::_readAllAreas() {
    SensorServiceProvider& service = *_env.service;
    const auto information = service.currentInformation();
    const int areas = information->maxAreas();
    const int layers = information->_getValue<int>("number_of_layers", 1);
    const int regions = information->_getValue<int>("max_regions", 3);

    LayerDrawRecordNotifier* model = _env.areaModel;
    if (model) {
        // The model has to be sized to this sensor before the read, since the marks set further
        // down are addressed by its area and layer counts.
        model->initialize(information->areaMaxRange(), information->hasLaserOffArea(), areas, regions, layers);
        // The marks of an earlier connection's read say nothing about this sensor: the read below
        // marks afresh.
        model->resetAllError();
        if (information->hasLaserOffArea()) {
            // Area 0 is the laser-off area: empty layers, never read.
            for (int i = 0; i < layers; ++i) {
                // Called twice per layer so the record's two values get separate shapes and
                // changing one cannot alter the other. With regions 3 each call makes empty
                // polygons with ids 0, 1 and 2.
                auto emptyLayer = [regions, i] {
                    std::vector<qor::RegionPtr> shapes;
                    for (int id = 0; id < regions; ++id) shapes.push_back(qor::RegionPolygonRecord::empty(id));
                    return qor::LayerRecord(i, shapes);
                };
                model->replaceRecord(i, LayerEditRecord(0, emptyLayer(), emptyLayer(), false));
            }
        }
    }

    // Shared with the sink, which is moved into the service, so both reach the same list. Marking
    // waits until the read has ended without a time-out.
    auto failed = std::make_shared<std::vector<FailedLayer>>();
    SensorServiceProvider::ReadAreaSink sink = [failed](const qor::ARResult& result) {
        if (!result.failedRegions.empty()) failed->push_back({result.areaNumber, result.layer.id()});
    };
    const ComStatus status = co_await service.readAreas(std::move(sink));
    if (_gone()) co_return false;
    if (status == ComStatus::timeout) {
        co_await _showReadError();
        co_return false;
    }

    // The page may still show an area this sensor lacks. With 16 areas the ids run from 0 to 15,
    // so a current id of 20 becomes 15; with no areas the id is left alone.
    if (_env.editorPage && areas > 0 && _env.editorPage->currentAreaId() >= areas) {
        _env.editorPage->setCurrentAreaId(areas - 1);
    }
    if (model) {
        for (const FailedLayer& layer : *failed) {
            // Slots run area by area: with 4 layers, area 2 layer 1 is slot 4 * 2 + 1 = 9. A
            // result outside the model's slots is dropped, not marked.
            const int slot = model->layerCount() * layer.areaId + layer.layerId;
            if (slot >= 0 && slot < model->slotCount()) model->setError(layer.areaId, layer.layerId);
        }
    }
    // A failure that is not a time-out leaves its layers marked and the run goes on.
    co_return true;
}

// Runs the list step, then the read step, and closes the link if either times out. A list that
// fails otherwise does not stop the read: failure then success gives true, while a timed-out list
// skips the read and gives false.
QCoro::Task<bool> ConnectionInitializer::_loadListThenReadParam(StatusStep list, StatusStep read) {
    const ComStatus listed = co_await list();
    if (_gone()) co_return false;
    ComStatus readStatus = ComStatus::success;
    if (listed != ComStatus::timeout) {
        readStatus = co_await read();
        if (_gone()) co_return false;
    }
    if (listed != ComStatus::timeout && readStatus != ComStatus::timeout) co_return true;
    co_await _env.service->disconnect();
    co_return false;
}

// Shows errorLines on a time-out only. A vanished screen is returned as failure, not timeout; the
// caller checks _gone itself before it looks at the status.
QCoro::Task<ComStatus> ConnectionInitializer::_loadParamListHelper(StatusStep loader, QStringList errorLines) {
    const ComStatus status = co_await loader();
    if (_gone()) co_return ComStatus::failure;
    if (status == ComStatus::timeout) co_await _dialog->showError(errorLines);
    co_return status;
}

QCoro::Task<bool> ConnectionInitializer::_loadReferenceParameListThenReadParams() {
    StatusStep loader = [this]() { return _env.service->loadReferenceParameterList(); };
    // The lambda is no coroutine; it only returns the helper's task. The helper takes loader and
    // the lines by value, so they live in its own frame while it is suspended.
    StatusStep list = [this, loader]() { return _loadParamListHelper(loader, connectionInitializerReadError()); };
    StatusStep read = [this]() { return _readReferenceParameters(); };
    co_return co_await _loadListThenReadParam(std::move(list), std::move(read));
}

QCoro::Task<ComStatus> ConnectionInitializer::_readReferenceParameters() {
    SensorServiceProvider::NameResultCallback callback = [this](const std::string& name, bool failed) {
        if (_env.reference.setParameterError) _env.reference.setParameterError(name, failed);
    };
    const ComStatus status = co_await _env.service->readAllReferenceParameters(std::move(callback));
    if (_gone()) co_return ComStatus::failure;
    if (status == ComStatus::timeout) co_await _showReadError();
    // After a failure the run goes on, so parameters without a value need their defaults. After a
    // time-out the run ends and nothing is filled in.
    if (status == ComStatus::failure && _env.reference.initializeUnreadParameters) {
        _env.reference.initializeUnreadParameters();
    }
    co_return status;
}

QCoro::Task<bool> ConnectionInitializer::_readReferenceArea() {
    SensorServiceProvider::LayerResultCallback callback = [this](int layerId, bool failed) {
        if (_env.reference.setLayerError) _env.reference.setLayerError(layerId, failed);
    };
    const ComStatus status = co_await _env.service->readReferenceAreas(std::move(callback));
    if (_gone()) co_return false;
    // Layers that could not be read were marked through the callback; only a time-out ends the
    // run.
    if (status != ComStatus::timeout) co_return true;
    co_await _showReadError();
    co_return false;
}

QCoro::Task<bool> ConnectionInitializer::_loadReadRegionParameter() {
    StatusStep list = [this]() { return _readRegionParamList(); };
    StatusStep read = [this]() { return _readRegionParams(); };
    co_return co_await _loadListThenReadParam(std::move(list), std::move(read));
}

QCoro::Task<ComStatus> ConnectionInitializer::_readRegionParamList() {
    SensorServiceProvider& service = *_env.service;
    const auto information = service.currentInformation();
    const int areas = information->maxAreas();
    const int regions = information->_getValue<int>("max_regions", 3);
    // Sized to this sensor before the list is requested, because the definitions are then taken
    // from or put into this same notifier.
    service.regionParamNotifier().initializeData(areas, regions);

    const ComStatus status = co_await service.readRegionParameterList();
    if (_gone()) co_return ComStatus::failure;
    if (status == ComStatus::timeout) {
        co_await _showReadError();
        co_return status;
    }

    std::vector<std::string> names;
    if (status == ComStatus::success) {
        // The names decide which parameters the region page holds. They come from the sensor's
        // list when it was read, otherwise from the model, and stay empty if neither gives any.
        names = service.regionParamNotifier().definitions().keys();
    } else if (const SensorModelBase* model = _env.sensorModel ? _env.sensorModel() : nullptr) {
        // No list from the sensor: the model's own region parameters.
        const qor::ParameterDefinitionList definitions = model->regionParamDefs();
        service.regionParamNotifier().setDefinitions(definitions);
        if (definitions) {
            for (const auto& definition : *definitions) names.push_back(definition.name);
        }
    }
    // Must come before _readRegionParams, which generates its read records from this page.
    if (_env.regionPage) _env.regionPage->initialize(areas, regions, names, false);
    co_return status;
}

QCoro::Task<ComStatus> ConnectionInitializer::_readRegionParams() {
    // With no page there is nowhere to put the values, so the step counts as done and the run goes
    // on.
    if (!_env.regionPage) co_return ComStatus::success;
    auto records = RegionParameterPageLogic::generateAllForRead(*_env.regionPage);
    const ComStatus status = co_await RegionParameterPageLogic::read(*_env.regionPage, _context, std::move(records));
    if (_gone()) co_return ComStatus::failure;
    if (status == ComStatus::timeout) co_await _showReadError();
    co_return status;
}

QCoro::Task<bool> ConnectionInitializer::_loadReadParameter() {
    StatusStep loader = [this]() { return _env.service->loadParameterList(); };
    StatusStep list = [this, loader]() { return _loadParamListHelper(loader, connectionInitializerReadError()); };
    StatusStep read = [this]() { return _readSensorSettings(); };
    co_return co_await _loadListThenReadParam(std::move(list), std::move(read));
}

// Works out its status from the single results the sink receives, not from what readParameters
// returns. One timed-out result makes the whole step a time-out, whatever the others gave.
QCoro::Task<ComStatus> ConnectionInitializer::_readSensorSettings() {
    struct Outcome {
        bool timedOut = false;
        std::vector<std::string> failedNames;
    };
    auto outcome = std::make_shared<Outcome>();
    SensorServiceProvider::ParameterSink sink = [outcome](const qor::CRResult& result) {
        if (result.isTimeout) {
            outcome->timedOut = true;
        } else if (result.isFailed) {
            outcome->failedNames.push_back(result.name);
        }
    };
    co_await _env.service->readParameters(std::move(sink));
    if (_gone()) co_return ComStatus::failure;
    if (outcome->timedOut) {
        co_await _showReadError();
        co_return ComStatus::timeout;
    }

    ParameterPageNotifier* page = _env.parameterPage;
    if (!page) co_return outcome->failedNames.empty() ? ComStatus::success : ComStatus::failure;
    // Done even when nothing failed, so marks left from an earlier read go away.
    page->resetAllError();
    if (outcome->failedNames.empty()) co_return ComStatus::success;
    for (const std::string& name : outcome->failedNames) {
        const ParameterRecord* record = page->record(name);
        // A name the page has no record for cannot be marked and is passed over.
        if (!record) continue;
        // A parameter never read shows its default.
        if (!record->original()) page->initializeWithDefault(name);
        page->setError(name);
    }
    co_return ComStatus::failure;
}

// Asks only if a page reports edits. Without edits it goes straight on, so histories are cleared
// and previews repainted on that path too. Keeping the edits leaves early and skips everything
// below, including the check of the delay setting.
QCoro::Task<> ConnectionInitializer::_showMessageToDiscardEditData() {
    const auto& texts = connectionInitializerTexts().message().readFromSensor();
    QStringList lines = texts.confirm();
    bool anyEdited = false;
    for (IEditorPageNotifierBase* page : _editPages()) {
        if (!page->isEdited()) continue;
        anyEdited = true;
        lines << QStringLiteral("- ") + page->getPageName();
    }
    if (anyEdited) {
        const bool discard = co_await _dialog->showConfirm(lines);
        if (_gone() || !discard) co_return;  // the edits stay; the read values are the new unedited ones
    }

    if (_env.areaModel) {
        _env.areaModel->discardEditValue();
        _env.areaModel->clearAllHistory();
    }
    if (_env.reference.clearAllHistory) _env.reference.clearAllHistory();
    if (_env.regionPage) _env.regionPage->discardEditValue();

    // Checked after the region page has dropped its edits, so the comparison sees the values that
    // remain. The per-area delay setting needs all regions of an area to hold the same parameters;
    // if they differ it is switched off.
    if (_env.editorPage && _env.editorPage->isSetDelayForEachArea()) {
        const bool multiLayer = _env.service->currentInformation()->supportsMultiLayer();
        // Stays true when there is nothing to compare with, such as a multi-layer sensor without a
        // region page, and the setting is then left as it is.
        bool same = true;
        if (_env.regionPage) {
            RegionParameterModeEnvironment regionEnvironment;
            regionEnvironment.layerRegionParamsSameValue = _env.layerRegionParamsSameValue;
            same = RegionParameterUtility::areRegionParamsSameValue(multiLayer, *_env.regionPage, regionEnvironment);
        } else if (!multiLayer && _env.layerRegionParamsSameValue) {
            same = _env.layerRegionParamsSameValue();
        }
        if (!same) {
            co_await _dialog->showNotification(texts.area().changePerRegion());
            if (_gone()) co_return;
            // Switched off on the page and in the stored preference, so the two agree.
            _env.editorPage->setIsSetDelayForEachArea(false);
            if (_env.preferences) {
                co_await _env.preferences->isSetDelayForEachArea().setValue(false);
                if (_gone()) co_return;
            }
        }
    }

    if (_env.parameterPage) _env.parameterPage->discardEditValue();
    if (_env.reference.discardEditValue) _env.reference.discardEditValue();
    // Comes last, once the areas, region parameters, sensor parameters and reference page have all
    // dropped their edits, so the previews are not drawn from discarded values.
    if (_env.repaintAllPreviews) _env.repaintAllPreviews();
}

}  // namespace app
