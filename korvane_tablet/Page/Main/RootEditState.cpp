/*
 * Builds and connects the models and controllers behind the editing pages: areas, reference area,
 * parameters, region parameters, previews, teaching and project files. The constructor makes them
 * in order of need, subscribes to the sensor-side holders and then shapes the models from the
 * sensor information at hand; later information runs the same shaping again. selectModel()
 * exchanges the sensor plug-in from which the pages take their parameter models. The environments
 * given to the pages are callbacks into this object and the root state, so they must not be called
 * after either is gone.
 */
#include "Page/Main/RootEditState.h"

#include <algorithm>

#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordLogic.h"
#include "Page/Main/ContentView/MeasurementCanvas/AreaPreviewPaintController.h"
#include "Page/Main/RootPage.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Preference/LocalDatabaseProvider.h"

namespace app {

namespace {

// A null list gives an empty result. Definitions with any other access type are left out, and the
// rest keep their order.
std::vector<qor::ParameterDefinition> rootEditStateUserDefinitions(const qor::ParameterDefinitionList& all) {
    std::vector<qor::ParameterDefinition> user;
    if (!all) return user;
    for (const auto& d : *all) {
        if (d.access == qor::AccessType::user) user.push_back(d);
    }
    return user;
}

}  // namespace

// The order of the steps matters because raw pointers are handed on: _parameterService must exist
// before parameterEnvironment() is called, and the extractor and writer before the file actions
// receive them.
RootEditState::RootEditState(RootPage& root)
    : _root(root), _areaServices(root), _project(root), _dataLife(root) {
    RootSensorState& sensor = _root.sensorState();
    _areaModel.connectHost(_history);
    _areaModel.connectHost(_layerClipboard);
    _areaModel.connectHost(_regionClipboard);
    _areaModel.bindServices(&_areaServices);
    // The factory reads _referencePage when it runs, not here, where the page is not made yet. A
    // painter made before that point would get null; the previews get their shape only at the end
    // of the constructor, when the page exists.
    _previews.setPainterFactory([this](int slot) {
        return std::make_shared<AreaPreviewPaintController>(slot, &_areaModel, _referencePage.get());
    });
    // The thumbnails show what the current view mode edits.
    RootPageNotifier* viewState = &_root.sharedState().rootPageNotifier();
    _previewMode = viewState->viewMode();
    _previews.setPathGenerator(_previewMode);
    _listeners.push_back(viewState->listen([this, viewState] {
        // The root state also notifies for other flags, such as pausing. Comparing with the
        // remembered mode keeps those from setting the path generator again.
        if (viewState->viewMode() == _previewMode) return;
        _previewMode = viewState->viewMode();
        _previews.setPathGenerator(_previewMode);
    }));
    AreaTeachingController::Hooks teachingHooks;
    RootPageNotifier* rootState = &_root.sharedState().rootPageNotifier();
    teachingHooks.isPausing = [rootState] { return rootState->isPausing(); };
    teachingHooks.setIsPausing = [rootState](bool value) { rootState->setIsPausing(value); };
    teachingHooks.isBluetooth = [rootState] { return rootState->commType() == qor::CommType::bluetooth; };
    _teaching = std::make_unique<AreaTeachingController>(_areaModel, sensor.sensorService(), _root.preferences(),
                                                         std::move(teachingHooks));
    // The address is supplied through a callback, so each call reads the member's present value
    // and a later connection needs no new service.
    _parameterService = std::make_unique<ControllerParameterService>(sensor.sensorController(),
                                                                     [this] { return connectedAddress; });
    _parameterPage = std::make_unique<ParameterPageNotifier>(parameterEnvironment());
    _regionPage = std::make_unique<RegionParameterPageNotifier>(parameterEnvironment());

    ReferenceModeEnvironment reference;
    reference.service = &sensor.sensorService();
    reference.sensorModel = [rootState] { return rootState->sensorModel(); };
    reference.isWritingToSensor = [rootState] { return rootState->isWritingToSensor(); };
    reference.editDiscardFlag = [rootState] { return rootState->editDiscardFlag(); };
    reference.setEditDiscardFlag = [rootState](bool value) { rootState->setEditDiscardFlag(value); };
    reference.isPausing = [rootState] { return rootState->isPausing(); };
    reference.isImporting = [this] { return _plomNotifier.isImport(); };
    _referencePage = std::make_unique<ReferencePageNotifier>(std::move(reference));
    _referencePage->connectHost(_referenceHistory);
    _referencePage->connectHost(_referenceClipboard);
    // The reference editor edits the layer the editors' page state points at.
    _referencePage->connectHost(_editorPage);
    sensor.sensorService().connectClient(*_referencePage);
    _referenceFeed = std::make_unique<ReferenceSensorFeed>(*_referencePage, sensor.sensorService(),
                                                           [rootState] { return rootState->editDiscardFlag(); });

    _extractor = std::make_unique<PlomExtractor>(_root.hardwareAccessor(), _project, QPointer<QWidget>(&_root));
    _writer = std::make_unique<PlomWriter>(Writer(_root.hardwareAccessor()), _plomNotifier, _project);
    FileActionLogic::Services services;
    services.recorder = &_root.recordingState().recorder();
    services.loggerNotifier = &_root.recordingState().notifier();
    services.preferences = &_root.preferences();
    // A paused display resumes for a recording; the sensor service disconnects when the
    // measurement cannot start again.
    services.resumeMeasurement = [this]() -> QCoro::Task<bool> {
        RootPageNotifier& state = _root.sharedState().rootPageNotifier();
        // A display that is not paused counts as success at once. Otherwise the flag is cleared
        // before the start is awaited and is not set again if the start fails; the caller learns
        // of that from the false result.
        if (!state.isPausing()) co_return true;
        state.setIsPausing(false);
        co_return co_await _root.sensorState().sensorService().startAcquisition();
    };
    services.plomNotifier = &_plomNotifier;
    services.extractor = _extractor.get();
    services.writer = _writer.get();
    services.project = &_project;
    services.selectModel = [this](QPointer<QWidget> context) -> QCoro::Task<std::optional<std::string>> {
        // A page that is gone and a dialog that ends without a name both give nullopt, so the
        // caller cannot tell them apart.
        if (!context) co_return std::nullopt;
        const std::optional<QString> name = co_await ModelSelectDialog::show(context, _root.preferences());
        if (!name) co_return std::nullopt;
        co_return name->toStdString();
    };
    _fileActions = std::make_unique<FileActionLogic>(std::move(services));
    wireSensorHolders();
    // Sensor information that is already there is applied now. Without it both calls return and
    // change nothing, and the listener made in wireSensorHolders() runs them once information
    // arrives.
    initializeAreaModel();
    initializeReferencePage();
}

RootEditState::~RootEditState() {
    // The callbacks use members that are about to be destroyed, so they are dropped first. The
    // area model is then cut off from _areaServices, so that it keeps no pointer to it while the
    // members are destroyed one after another.
    _listeners.clear();
    _areaModel.bindServices(nullptr);
}

// What the pages expect of the sensor-side holders: the user-accessible definitions
// become the pages' valid lists, each value stored reaches its row, and a new
// sensor information reshapes the area edit model.
void RootEditState::wireSensorHolders() {
    RootSensorState& sensor = _root.sensorState();
    RootPageNotifier& state = _root.sharedState().rootPageNotifier();
    auto& params = sensor.sensorParameterNotifier();
    _listeners.push_back(params.definitionsNotifier().listen([this, &params] {
        _parameterPage->setValidParamList(rootEditStateUserDefinitions(params.definitionsNotifier().value()));
    }));
    _listeners.push_back(params.lastEntry().listen([this, &params, &state] {
        const auto& entry = params.lastEntry().value();
        // An entry needs both a name and a value to be passed on; one that lacks either, such as
        // an unfilled entry, has no row to go to. The discard flag is read when the entry arrives,
        // not when the listener is made.
        if (!entry.name.empty() && entry.value) _parameterPage->setParameter(entry, state.editDiscardFlag());
    }));
    auto& regions = sensor.regionParameterNotifier();
    _listeners.push_back(regions.definitionsNotifier().listen([this, &regions] {
        _regionPage->setValidParamList(rootEditStateUserDefinitions(regions.definitionsNotifier().value()));
    }));
    _listeners.push_back(regions.lastEntry().listen([this, &regions, &state] {
        const auto& entry = regions.lastEntry().value();
        if (!entry.name.empty() && entry.value) _regionPage->setParameter(entry, state.editDiscardFlag());
    }));
    // Both functions fetch the information from the notifier themselves and cope with null, so
    // this may run at any change.
    _listeners.push_back(sensor.sensorInformationNotifier().listen([this] {
        initializeAreaModel();
        initializeReferencePage();
    }));
    // A teaching in progress ends with the connection.
    auto& connecting = sensor.connectingNotifier();
    _listeners.push_back(connecting.listen([this, &connecting] {
        if (!connecting.value()) _teaching->onConnectionLost();
    }));
}

void RootEditState::initializeAreaModel() {
    const auto information = _root.sensorState().sensorInformationNotifier().value();
    if (!information) return;
    // At least one layer is assumed, so a reported count of 0 becomes 1 and the slot arithmetic
    // below still works.
    const int layers = std::max(information->_getValue<int>("number_of_layers", 1), 1);
    _areaModel.initialize(information->areaMaxRange(), information->hasLaserOffArea(), information->maxAreas(),
                          information->_getValue<int>("max_regions", 3), layers);
    _previews.initialize(information->hasLaserOffArea(), information->maxAreas(), layers);
    // An area or layer this sensor does not have is never edited: the editors go back to the first.
    if (_editorPage.currentLayerIdValue() >= layers || _editorPage.currentAreaId() >= information->maxAreas()) {
        _editorPage.setCurrentAreaId(0);
        _editorPage.setCurrentLayerId(0);
    }
    // The selection follows the page on screen: the region parameter page edits the whole current
    // area, the other pages its current slot. (A status read on the way into a page is a new
    // information too.)
    const int area = static_cast<int>(_editorPage.currentAreaId());
    if (_root.sharedState().rootPageNotifier().viewMode() == ViewMode::regionParameter) {
        _previews.selectSingleArea(area);
    } else {
        // Preview slots run area by area, with the layers of one area side by side: with 2 layers,
        // area 3 and layer 1 give slot 3 * 2 + 1 = 7.
        _previews.selectSinglePreview(area * layers + static_cast<int>(_editorPage.currentLayerIdValue()));
    }
}

void RootEditState::initializeReferencePage() {
    const auto information = _root.sensorState().sensorInformationNotifier().value();
    if (!information || !information->supportsReferenceArea()) return;
    const int layers = std::max(information->_getValue<int>("number_of_layers", 1), 1);
    // Both end steps count, hence the + 1: steps 0 to 1080 make 1081 ranges. A last step far
    // enough below the first would give a negative count, which becomes 0.
    const int steps = std::max(information->areaLastStep() - information->areaFirstStep() + 1, 0);
    // With the shape unchanged the page keeps its contents. Without this return, each new reading
    // of the information would replace the reference layers, edits included, with empty ones.
    if (_referencePage->length() == layers && layers > 0 && _referencePage->numberOfRanges() == steps) return;
    _referencePage->initialize(layers);
    _referencePage->resize(layers, steps);
    // Empty layers, unedited: a new shape is no edit of the user's.
    for (int i = 0; i < layers; ++i) _referencePage->setOriginalAndEdit(i, qor::ReferenceLayerRecord::empty(i, steps));
    // Listeners are told after the last layer is filled, so they find the new shape complete.
    _referencePage->notify();
}

// A multi-layer sensor is judged by the region parameter page, any other by the area model.
// Missing information also leads to the area model.
bool RootEditState::areRegionParamsSameValue() {
    const auto information = _root.sensorState().sensorInformationNotifier().value();
    if (information && information->supportsMultiLayer()) return _regionPage->areSameValueInEachArea();
    return LayerDrawRecordLogic::areRegionParamsSameValue(_areaModel);
}

// Negative counts are treated as 0, and every area must have the same number of regions. With 0
// areas on both sides the answer is true whatever regionCount is, since no area is left to
// compare.
bool RootEditState::regionPageHasShape(int areas, int regionCount) const {
    if (_regionPage->areaCount() != std::max(areas, 0)) return false;
    for (int area = 0; area < _regionPage->areaCount(); ++area) {
        if (_regionPage->regionCount(area) != std::max(regionCount, 0)) return false;
    }
    return true;
}

// The sensor-side holder and the page get the same counts, so that a value stored in the one finds
// its row in the other. The page is given the ids of the model's parameters first and the models
// themselves after that.
void RootEditState::shapeRegionParameters(const SensorModelBase& model, int areas, int regionCount) {
    _root.sensorState().regionParameterNotifier().initializeData(areas, regionCount);
    std::vector<std::string> ids;
    for (const auto& item : model.regionParameters()) ids.push_back(item->id.toStdString());
    _regionPage->initialize(areas, regionCount, ids);
    _regionPage->setParameterModels(model.regionParameters());
}

// A null name, or a name for which the factory makes nothing, means no model: the pages are
// emptied and the plug-in is released. Any other name either keeps the plug-in in use or replaces
// it, depending on the model name.
void RootEditState::selectModel(const std::string* modelName) {
    RootPageNotifier& state = _root.sharedState().rootPageNotifier();
    std::unique_ptr<SensorModelBase> model = modelName ? PluginFactory::make(std::string_view(*modelName)) : nullptr;
    if (!model) {
        _regionPage->clear();
        _parameterPage->clearParams();
        // The root state holds a bare pointer to the plug-in, so it is set to null before _model
        // destroys the object.
        state.setSensorModel(nullptr);
        _model.reset();
        return;
    }
    RootSensorState& sensor = _root.sensorState();
    const auto information = sensor.sensorInformationNotifier().value();
    const int areas = information->_getValue<int>("max_areas", 32);
    const int regionCount = information->_getValue<int>("max_regions", 3);
    // The same model again (its information read anew, a second connection to it): the
    // plug-in in use stays and the pages keep what they show. Only a sensor with another
    // number of areas or regions gives the region parameters their new shape.
    if (_model && _model->information().modelName() == model->information().modelName()) {
        // The model just made served only for comparing names and is destroyed on return. If the
        // page has 32 areas of 3 regions and the information now says 16 and 3, the region
        // parameters are reshaped with the plug-in in use.
        if (!regionPageHasShape(areas, regionCount)) shapeRegionParameters(*_model, areas, regionCount);
        return;
    }
    shapeRegionParameters(*model, areas, regionCount);
    _parameterPage->setParamModels(model->settings().getSettingItemModels());
    _referencePage->setParamModels(model->referenceSettings());
    // The previous plug-in stays alive until the pages have let it go.
    std::unique_ptr<SensorModelBase> previous = std::move(_model);
    _model = std::move(model);
    // Set last, so listeners that react to the new model find the pages already prepared for it.
    // The old plug-in is destroyed only when the function returns, after the root state has
    // stopped pointing to it.
    state.setSensorModel(_model.get());
}

ParameterModeEnvironment RootEditState::parameterEnvironment() {
    RootPageNotifier& state = _root.sharedState().rootPageNotifier();
    ParameterModeEnvironment env;
    // A bare pointer: the service stays owned here and must outlive the pages that receive this
    // environment.
    env.service = _parameterService.get();
    env.sensorModel = [&state] { return state.sensorModel(); };
    env.listenSensorModel = [&state](std::function<void()> listener) {
        // The root state notifies for every flag: the pages hear only a change of model.
        auto last = std::make_shared<const SensorModelBase*>(state.sensorModel());
        // The shared pointer lets copies of this callback share one remembered model, and lets the
        // callback change it without being mutable.
        return state.listen([&state, last, listener = std::move(listener)] {
            if (*last == state.sensorModel()) return;
            *last = state.sensorModel();
            // The remembered model is already updated here, so a notification caused by the
            // listener itself does not call it again for the same model.
            listener();
        });
    };
    env.isWritingToSensor = [&state] { return state.isWritingToSensor(); };
    env.setReadingFromSensor = [&state](bool value) { state.setIsReadingFromSensor(value); };
    env.isImporting = [this] { return _plomNotifier.isImport(); };
    return env;
}

RegionParameterModeEnvironment RootEditState::regionEnvironment() {
    RegionParameterModeEnvironment env;
    env.isSetDelayForEachArea = [this] { return _editorPage.isSetDelayForEachArea(); };
    // This listens to the editor page as a whole, as listenCurrentAreaId does. Either listener may
    // therefore run for the other's change and should read its own value again.
    env.listenSetDelayForEachArea = [this](std::function<void()> listener) {
        return _editorPage.listen(std::move(listener));
    };
    env.setSetDelayForEachArea = [this](bool value) -> QCoro::Task<> {
        // The editor page takes the value at once, and only the storing in the preferences is
        // awaited, so the pages need not wait for the storage.
        _editorPage.setIsSetDelayForEachArea(value);
        co_await _root.preferences().isSetDelayForEachArea().setValue(value);
    };
    env.currentAreaId = [this] { return static_cast<int>(_editorPage.currentAreaId()); };
    env.listenCurrentAreaId = [this](std::function<void()> listener) {
        return _editorPage.listen(std::move(listener));
    };
    env.setCurrentAreaId = [this](int value) { _editorPage.setCurrentAreaId(value); };
    // The selection is held by the previews, whereas the current area above is held by the editor
    // page.
    env.isAllSelect = [this] { return _previews.isAllSelect(); };
    env.selectedAreaIds = [this] { return _previews.getSelectedAreaId(); };
    env.selectSingleArea = [this](int area) { _previews.selectSingleArea(area); };
    // Asks the area model even for a multi-layer sensor, unlike areRegionParamsSameValue(), which
    // turns to the region parameter page in that case.
    env.layerRegionParamsSameValue = [this] { return LayerDrawRecordLogic::areRegionParamsSameValue(_areaModel); };
    return env;
}

}  // namespace app
