#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "Common/Subscription.h"
#include "Page/Actions/FileActionLogic.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/AreaTeachingController.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/ParameterMode/ControllerParameterService.h"
#include "Page/Main/ContentView/ParameterMode/ParameterPageNotifier.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModeEnvironment.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"
#include "Page/Main/ContentView/FeatureChannels/CopyChannelHost.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceHistoryObject.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceSensorFeed.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageNotifier.h"
#include "Page/Main/PageDataLife.h"
#include "Page/Main/RootAreaEditorServices.h"
#include "Page/Main/RootProjectTarget.h"
#include "Page/Main/ViewMode.h"
#include "Page/Model/ModelSelectDialog.h"
#include "Page/Model/SensorModelBase.h"
#include "Page/ProjectFileHandler/PlomExtractor.h"
#include "Page/ProjectFileHandler/PlomNotifier.h"
#include "Page/ProjectFileHandler/PlomWriter.h"

namespace app {

class RootPage;

// The editing pages' state objects of the root page: the area edit model with the
// area editor's page state, the sensor-parameter and region-parameter page states,
// the selected model plug-in, the project file state and the file operations over
// them. Made once with the root page, beneath the sensor state, and wired to the
// sensor-side holders the way the pages expect.
class RootEditState {
public:
    explicit RootEditState(RootPage& root);
    ~RootEditState();
    RootEditState(const RootEditState&) = delete;
    RootEditState& operator=(const RootEditState&) = delete;

    LayerDrawRecordNotifier& areaModel() { return _areaModel; }
    EditorModePageNotifier& editorPage() { return _editorPage; }
    // The area thumbnails of the preview list.
    AreaPreviewNotifier& previews() { return _previews; }
    // Teaching from the live scan of the area editor.
    AreaTeachingController& teaching() { return *_teaching; }
    ParameterPageNotifier& parameterPage() { return *_parameterPage; }
    RegionParameterPageNotifier& regionPage() { return *_regionPage; }
    ControllerParameterService& parameterService() { return *_parameterService; }
    PlomNotifier& plomNotifier() { return _plomNotifier; }
    RootProjectTarget& project() { return _project; }
    FileActionLogic& fileActions() { return *_fileActions; }
    // The undo history of the area edit model's slots.
    HistoryChannelHost<qor::LayerRecord>& areaHistory() { return _history; }

    // The reference-area editor's page state with its own undo history and clipboard,
    // fed from the sensor-side reference holders.
    ReferencePageNotifier& referencePage() { return *_referencePage; }
    HistoryChannelHost<ReferenceHistoryObject>& referenceHistory() { return _referenceHistory; }
    CopyChannelHost<qor::ReferenceLayerRecord>& referenceClipboard() { return _referenceClipboard; }
    // The input/output simulation settings, kept for the life of the window.
    SimulationPageNotifier& simulationPage() { return _simulationPage; }

    // The project reader bound to the root page; the file dialog opens on it.
    PlomExtractor& extractor() { return *_extractor; }

    // The address (or device) the sensor was connected to; a reboot reconnects there.
    std::string connectedAddress;

    // Where the edit pages' values came from and what each connection, file and log event does
    // to them.
    PageDataLife& dataLife() { return _dataLife; }

    // Selects a model (none: no model): its own plug-in becomes the root's sensor
    // model, the parameter pages take its items and the region pages its shape. A
    // model of the name already selected changes nothing.
    void selectModel(const std::string* modelName);
    const SensorModelBase* selectedModel() const { return _model.get(); }

    // The region parameters are the same in every area: on the region parameter page
    // for sensors with several layers, in the areas' own regions otherwise.
    bool areRegionParamsSameValue();

    // The area edit model takes the geometry of the current sensor information.
    void initializeAreaModel();
    // The reference page takes the layer and step count of the current sensor information.
    void initializeReferencePage();

    ParameterModeEnvironment parameterEnvironment();
    RegionParameterModeEnvironment regionEnvironment();

private:
    void wireSensorHolders();
    // The region parameter page has `areas` areas of `regionCount` regions each.
    bool regionPageHasShape(int areas, int regionCount) const;
    // The sensor-side region parameters and the region parameter page take that shape
    // with the model's region parameter items, all values dropped.
    void shapeRegionParameters(const SensorModelBase& model, int areas, int regionCount);

    RootPage& _root;
    std::unique_ptr<SensorModelBase> _model;
    EditorModePageNotifier _editorPage;
    RootAreaEditorServices _areaServices;
    LayerDrawRecordNotifier _areaModel;
    AreaPreviewNotifier _previews;
    ViewMode _previewMode = ViewMode::monitor;
    HistoryChannelHost<qor::LayerRecord> _history;
    PeekClass<qor::ILayerRecord, qor::LayerRecord> _layerClipboard;
    PeekClass<qor::RegionRecord, qor::RegionPtr> _regionClipboard;
    std::unique_ptr<AreaTeachingController> _teaching;
    std::unique_ptr<ControllerParameterService> _parameterService;
    std::unique_ptr<ParameterPageNotifier> _parameterPage;
    std::unique_ptr<RegionParameterPageNotifier> _regionPage;
    PlomNotifier _plomNotifier;
    RootProjectTarget _project;
    std::unique_ptr<PlomExtractor> _extractor;
    std::unique_ptr<PlomWriter> _writer;
    std::unique_ptr<FileActionLogic> _fileActions;
    HistoryChannelHost<ReferenceHistoryObject> _referenceHistory;
    CopyChannelHost<qor::ReferenceLayerRecord> _referenceClipboard;
    std::unique_ptr<ReferencePageNotifier> _referencePage;
    std::unique_ptr<ReferenceSensorFeed> _referenceFeed;
    SimulationPageNotifier _simulationPage;
    std::vector<qor::Subscription> _listeners;
    PageDataLife _dataLife;
};

}  // namespace app
