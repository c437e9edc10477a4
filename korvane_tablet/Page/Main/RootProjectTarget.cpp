#include "Page/Main/RootProjectTarget.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Common/IndexOutOfRangeError.h"
#include "File/Plom/GetPlom.h"
#include "File/SerializableAreaData.h"
#include "File/SerializableView.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/ContentView/AreaDrawData/AreaEditorPageLogic.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/FileContentHelper.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Model/SensorModelBase.h"
#include "VntLib/Data/Area/AreaDataHelper.h"
#include "VntLib/Data/Notifier/SensorInformationNotifier.h"
#include "VntLib/Data/Notifier/SensorParameterNotifier.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

namespace app {

bool RootProjectTarget::isConnected() const {
    return _root.sensorState().connectingNotifier().value();
}

std::string RootProjectTarget::connectedModelName() const {
    return _root.sensorState().sensorInformationNotifier().value()->productName();
}

std::optional<std::string> RootProjectTarget::selectedModelName() const {
    const SensorModelBase* model = _root.editState().selectedModel();
    if (!model) return std::nullopt;
    return model->information().modelName();
}

void RootProjectTarget::setEditDiscardFlag(bool raised) {
    _root.sharedState().rootPageNotifier().setEditDiscardFlag(raised);
}

void RootProjectTarget::clearLatestScan() {
    _root.sensorState().measurementDataNotifier().update(qor::MeasurementData{});
}

QStringList RootProjectTarget::editedPageNames() const {
    RootEditState& edit = _root.editState();
    QStringList names;
    if (edit.areaModel().isEdited()) names << edit.areaModel().getPageName();
    if (edit.referencePage().isEdited()) names << edit.referencePage().getPageName();
    if (edit.regionPage().isEdited()) names << edit.regionPage().getPageName();
    if (edit.parameterPage().isEdited()) names << edit.parameterPage().getPageName();
    return names;
}

QStringList RootProjectTarget::incompatiblePageNames() const {
    RootEditState& edit = _root.editState();
    QStringList names;
    if (edit.areaModel().hasIncompatibleData()) names << edit.areaModel().getPageName();
    if (edit.referencePage().hasIncompatibleData()) names << edit.referencePage().getPageName();
    if (edit.regionPage().hasIncompatibleData()) names << edit.regionPage().getPageName();
    if (edit.parameterPage().hasIncompatibleData()) names << edit.parameterPage().getPageName();
    return names;
}

void RootProjectTarget::clearIncompatibleFlags() {
    RootEditState& edit = _root.editState();
    edit.areaModel().setHasIncompatibleData(false);
    edit.referencePage().setHasIncompatibleData(false);
    edit.regionPage().setHasIncompatibleData(false);
    edit.parameterPage().setHasIncompatibleData(false);
    _areasLeftOut.reset();
}

void RootProjectTarget::installPlugin(const SensorModelBase& plugin) {
    FileContentHelper::updateAllParameters(&_root, plugin, plugin.information().records());
}

// The areas first, then the region parameters (sensors with several layers), the
// per-area display check, the sensor parameters, the reference area (sensors with
// one) and the canvases.
QCoro::Task<> RootProjectTarget::applyContents(qor::PlomContents& contents, const SensorModelBase& plugin,
                                               QPointer<QWidget> context) {
    if (!context) co_return;
    RootEditState& edit = _root.editState();
    // No more areas are built than the sensor holds, or than any sensor can hold when the file
    // describes the sensor itself; the others are left out, and the areas page says so.
    const int sensorAreas = isConnected() ? _root.sensorState().sensorInformationNotifier().value()->maxAreas()
                                          : qor::VntInformation::mostAreas();
    contents.setMaxAreas(static_cast<std::size_t>(sensorAreas));
    // Opened while connected, the file's values are edits over the sensor's.
    edit.dataLife().projectOpened(isConnected());
    if (!isConnected() && !edit.plomNotifier().isImport()) adoptFileDescription(contents, plugin);
    const auto information = _root.sensorState().sensorInformationNotifier().value();
    if (auto areas = contents.areaData()) AreaEditorPageLogic::apply(context, edit.areaModel(), areas->areas);
    if (const std::size_t leftOut = contents.areasLeftOut(); leftOut > 0) {
        std::printf("Project file: %zu areas past the %d a sensor holds were left out\n", leftOut, sensorAreas);
        std::fflush(stdout);
        edit.areaModel().setHasIncompatibleData(true);
        _areasLeftOut = AreasLeftOut{leftOut, sensorAreas};
    }
    if (information->supportsMultiLayer()) {
        FileContentHelper::updateRegionParameters(context, contents, *information, false);
    }
    if (edit.editorPage().isSetDelayForEachArea()) {
        UnhandledError::over(context).start(FileContentHelper::updateRegionParamterDisplayConfigurationIfNeeded(context));
    }
    FileContentHelper::updateSensorParameters(context, contents, plugin.params(), false);
    if (information->supportsReferenceArea()) {
        FileContentHelper::updateReferenceArea(
            context, contents, _root.sensorState().referenceParameterNotifier().definitionsNotifier().value(),
            plugin.referenceSettings(), false);
    }
    showSensorOnCanvases();
    edit.previews().repaintAll();
    co_return;
}

void RootProjectTarget::showSensorOnCanvases() {
    const auto information = _root.sensorState().sensorInformationNotifier().value();
    if (!information) return;
    MultiMeasurementCanvasController& canvases = _root.canvasController();
    canvases.updateIN(*information);
    if (information->supportsMultiLayer()) {
        canvases.growTo(std::max(information->_getValue<int>("number_of_layers", 1), 1));
    } else {
        canvases.shrinkTo(1);
    }
}

namespace {

// The record of that key takes the value, keeping its type; a missing one is added.
void setInformation(std::vector<qor::InformationRecord>& records, const std::string& key, qor::ParameterType type,
                    const std::string& value) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&key](const qor::InformationRecord& r) { return r.key == key; });
    if (found != records.end()) {
        found->value = value;
        return;
    }
    records.push_back(qor::InformationRecord{key, type, value});
}

void setCount(std::vector<qor::InformationRecord>& records, const std::string& key, qor::ParameterType type,
              int value) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&key](const qor::InformationRecord& r) { return r.key == key; });
    if (found != records.end()) type = found->type;
    const bool hex = type == qor::ParameterType::unsignedHexadecimal || type == qor::ParameterType::signedHexadecimal;
    setInformation(records, key, type, QString::number(value, hex ? 16 : 10).toUpper().toStdString());
}

// Only a bit-typed record reads as a flag: the record becomes one.
void setFlag(std::vector<qor::InformationRecord>& records, const std::string& key, bool value) {
    setInformation(records, key, qor::ParameterType::binDigit, value ? "1" : "0");
    for (qor::InformationRecord& record : records) {
        if (record.key == key) record.type = qor::ParameterType::binDigit;
    }
}

// An area that holds nothing but empty regions at their defaults: what a laser-off
// area is written as.
bool holdsOnlyEmptyRegions(const qor::AreaRecord& area) {
    for (const qor::LayerRecord& layer : area.layers) {
        for (int k = 0; k < layer.length(); ++k) {
            if (!layer[k] || !layer[k]->equals(*qor::RegionPolygonRecord::empty(k))) return false;
        }
    }
    return true;
}

}  // namespace

// Without a sensor the model's own description stands for it, and that describes the
// model's three-layer sensor, neither the sensor the file was saved from nor its
// detached regions. The file's own content tells what is needed to show and save it
// again as it was: its Supports_detached line, and from its areas the number of areas,
// of layers (one layer: a sensor without layers of its own, whose region parameters
// travel in the areas) and of regions. On a single-layer sensor area 0 is the laser-off
// area when it holds nothing but empty regions; with layers the model's word stands.
void RootProjectTarget::adoptFileDescription(qor::PlomContents& contents, const SensorModelBase& plugin) {
    qor::SensorInformationNotifier& holder = _root.sensorState().sensorInformationNotifier();
    std::vector<qor::InformationRecord> records = holder.value()->records();
    const std::optional<std::string> detached = contents._tryGetInfo("Supports_detached");
    if (detached && (*detached == "true" || *detached == "false")) {
        setFlag(records, "supports_detached", *detached == "true");
    }
    const std::optional<qor::AreaData> areas = contents.areaData();
    if (areas && areas->length() > 0 && (*areas)[0].length() > 0) {
        const qor::AreaRecord& first = (*areas)[0];
        const int layers = first.length();
        const bool multiLayer = layers > 1;
        setFlag(records, "supports_multi_layer", multiLayer);
        setCount(records, "number_of_layers", qor::ParameterType::unsignedHexadecimal, layers);
        setCount(records, "max_areas", qor::ParameterType::unsignedDecimal, areas->length());
        setCount(records, "max_regions", qor::ParameterType::unsignedHexadecimal, first[0].length());
        const bool laserOff = multiLayer ? qor::VntInformation(plugin.information().records()).hasLaserOffArea()
                                         : holdsOnlyEmptyRegions(first);
        setFlag(records, "supports_laser_off_area", laserOff);
    }
    if (records == holder.value()->records()) return;
    holder.update(records);
    // The region parameters take the file's numbers of areas and regions.
    if (const SensorModelBase* model = _root.editState().selectedModel()) {
        const std::string name = model->information().modelName();
        _root.editState().selectModel(&name);
    }
}

// A new project: the plug-in becomes the sensor when none is connected, then every
// page goes to its defaults and the canvases show the sensor: the plug-in's, or the
// connected one's. Offline nothing of the previous project is left to undo.
void RootProjectTarget::resetToNew(const SensorModelBase& plugin) {
    const bool connected = isConnected();
    if (!connected) installPlugin(plugin);
    RootEditState& edit = _root.editState();
    const PageDataOutcome made = edit.dataLife().newProjectMade(connected);
    AreaEditorPageLogic::setDefault(&_root, edit.areaModel());
    edit.regionPage().setDefault(&_root);
    edit.parameterPage().setDefault(&_root);
    // The edits the user agreed to let go are gone, a value without a default among them.
    if (made.edits == PageDataEdits::discarded) edit.dataLife().discardEdits();
    showSensorOnCanvases();
    if (!connected) edit.areaModel().clearAllHistory();
    const ViewMode mode = _root.sharedState().rootPageNotifier().viewMode();
    if (mode == ViewMode::areaEditor || mode == ViewMode::refAreaEditor || mode == ViewMode::regionParameter) {
        edit.previews().repaintAll();
    }
}

// In the file's order: the edited sensor parameters, the edited areas (with the region
// parameters inside them on sensors with several layers) and, for sensors with one, the
// reference area as the reference editor holds it.
std::string RootProjectTarget::projectText() const {
    RootEditState& edit = _root.editState();
    const auto information = _root.sensorState().sensorInformationNotifier().value();
    qor::AreaData areas(edit.areaModel().getAllData());
    const bool multiLayer = information->supportsMultiLayer();
    if (multiLayer) {
        try {
            qor::AreaDataHelper::mergeWithParameter(areas, edit.regionPage().getAllData());
        } catch (const qor::IndexOutOfRangeError&) {
            std::printf("RootProjectTarget: region parameters do not cover the areas\n");
            std::fflush(stdout);
        }
    }
    qor::SerializableAreaData areaSection(std::move(areas.areas), multiLayer, information->areaMaxRange());
    areaSection.setStepGeometry(information->areaTotalSteps(), information->areaFirstStep(), information->areaLastStep());
    qor::SensorParameterNotifier settings;
    if (const SensorModelBase* model = edit.selectedModel()) settings.setDefinitions(model->params());
    settings.setDetailValues(edit.parameterPage().getAllData());
    const qor::SerializableView<qor::SensorParameterNotifier> settingSection(settings);
    const qor::SerializableView<ReferenceAreaEditRecord> referenceSection(edit.referencePage().record());
    qor::GetPlom::Sections sections{{qor::PlomTags::settings, &settingSection}, {qor::PlomTags::areas, &areaSection}};
    if (information->supportsReferenceArea()) sections.emplace_back(qor::PlomTags::referenceArea, &referenceSection);
    const std::string appName = AppInfo::isProductNameSet() ? AppInfo::productName().toStdString() : std::string();
    const std::string version = AppInfo::isVersionSet() ? AppInfo::version().toStdString() : std::string();
    const std::string build = AppInfo::isVersionSet() ? AppInfo::buildNumber().toStdString() : std::string();
    return qor::GetPlom::contents(appName, version, build, edit.editorPage().isSetDelayForEachArea(), *information,
                                  sections);
}

// Offline the sensor-side holders stand for the sensor: what was saved becomes what
// they hold, and with the discard flag raised the pages take it as unedited values. Values
// read from a sensor keep their edits toward it: a save is no write.
void RootProjectTarget::adoptSavedValues() {
    RootEditState& edit = _root.editState();
    if (!edit.dataLife().saved()) return;
    RootSensorState& sensor = _root.sensorState();
    RootPageNotifier& state = _root.sharedState().rootPageNotifier();
    state.setEditDiscardFlag(true);
    // The sensor-side list starts after the laser-off area, as a sensor's read gives it: the
    // model takes its first element for the first area that is not the laser-off one.
    std::vector<qor::AreaRecord> areas = edit.areaModel().getAllData();
    if (edit.areaModel().laserOff()) {
        std::erase_if(areas, [](const qor::AreaRecord& area) { return area.areaNumber == 0; });
    }
    sensor.areaDataNotifier().update(std::move(areas));
    sensor.sensorParameterNotifier().setDetailValues(edit.parameterPage().getAllData());
    sensor.regionParameterNotifier().setDetailValues(edit.regionPage().getAllData());
    ReferencePageNotifier& reference = edit.referencePage();
    reference.apply(&_root, reference.record().clone());
    state.setEditDiscardFlag(false);
}

}  // namespace app
