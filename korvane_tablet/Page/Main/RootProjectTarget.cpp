#include "Page/Main/RootProjectTarget.h"

#include <cstdio>

#include "Common/IndexOutOfRangeError.h"
#include "File/Plom/GetPlom.h"
#include "File/SerializableAreaData.h"
#include "File/SerializableView.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/ContentView/AreaDrawData/AreaEditorPageLogic.h"
#include "Page/Main/FileContentHelper.h"
#include "Page/Main/RootPage.h"
#include "Page/Model/SensorModelBase.h"
#include "VntLib/Data/Area/AreaDataHelper.h"
#include "VntLib/Data/Notifier/SensorParameterNotifier.h"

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
    if (edit.regionPage().isEdited()) names << edit.regionPage().getPageName();
    if (edit.parameterPage().isEdited()) names << edit.parameterPage().getPageName();
    return names;
}

QStringList RootProjectTarget::incompatiblePageNames() const {
    RootEditState& edit = _root.editState();
    QStringList names;
    if (edit.areaModel().hasIncompatibleData()) names << edit.areaModel().getPageName();
    if (edit.regionPage().hasIncompatibleData()) names << edit.regionPage().getPageName();
    if (edit.parameterPage().hasIncompatibleData()) names << edit.parameterPage().getPageName();
    return names;
}

void RootProjectTarget::clearIncompatibleFlags() {
    RootEditState& edit = _root.editState();
    edit.areaModel().setHasIncompatibleData(false);
    edit.regionPage().setHasIncompatibleData(false);
    edit.parameterPage().setHasIncompatibleData(false);
}

void RootProjectTarget::installPlugin(const SensorModelBase& plugin) {
    FileContentHelper::updateAllParameters(&_root, plugin, plugin.information().records());
}

// The areas first, then the region parameters (sensors with several layers), the
// per-area display check, the sensor parameters, the reference area (sensors that have one).
QCoro::Task<> RootProjectTarget::applyContents(qor::PlomContents& contents, const SensorModelBase& plugin,
                                               QPointer<QWidget> context) {
    if (!context) co_return;
    RootEditState& edit = _root.editState();
    const auto information = _root.sensorState().sensorInformationNotifier().value();
    if (auto areas = contents.areaData()) AreaEditorPageLogic::apply(context, edit.areaModel(), areas->areas);
    if (information->supportsMultiLayer()) {
        FileContentHelper::updateRegionParameters(context, contents, *information, false);
    }
    if (edit.editorPage().isSetDelayForEachArea()) {
        FileContentHelper::updateRegionParamterDisplayConfigurationIfNeeded(context);
    }
    FileContentHelper::updateSensorParameters(context, contents, plugin.params(), false);
    if (information->supportsReferenceArea()) {
        FileContentHelper::updateReferenceArea(
            context, contents, _root.sensorState().referenceParameterNotifier().definitionsNotifier().value(),
            plugin.referenceSettings(), false);
    }
    co_return;
}

// A new project: the plug-in becomes the sensor when none is connected, then every
// page goes to its defaults.
void RootProjectTarget::resetToNew(const SensorModelBase& plugin) {
    if (!isConnected()) installPlugin(plugin);
    RootEditState& edit = _root.editState();
    AreaEditorPageLogic::setDefault(&_root, edit.areaModel());
    edit.regionPage().setDefault(&_root);
    edit.parameterPage().setDefault(&_root);
}

// The edited areas (with the region parameters inside them on sensors with several
// layers), the edited sensor parameters.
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
    const qor::SerializableAreaData areaSection(std::move(areas.areas), multiLayer, information->areaMaxRange());
    qor::SensorParameterNotifier settings;
    if (const SensorModelBase* model = edit.selectedModel()) settings.setDefinitions(model->params());
    settings.setDetailValues(edit.parameterPage().getAllData());
    const qor::SerializableView<qor::SensorParameterNotifier> settingSection(settings);
    const qor::GetPlom::Sections sections{{qor::PlomTags::areas, &areaSection},
                                          {qor::PlomTags::settings, &settingSection}};
    const std::string appName = AppInfo::isProductNameSet() ? AppInfo::productName().toStdString() : std::string();
    const std::string version = AppInfo::isVersionSet() ? AppInfo::version().toStdString() : std::string();
    const std::string build = AppInfo::isVersionSet() ? AppInfo::buildNumber().toStdString() : std::string();
    return qor::GetPlom::contents(appName, version, build, edit.editorPage().isSetDelayForEachArea(), *information,
                                  sections);
}

// Offline the sensor-side holders stand for the sensor: what was saved becomes what
// they hold, and with the discard flag raised the pages take it as unedited values.
void RootProjectTarget::adoptSavedValues() {
    if (isConnected()) return;
    RootEditState& edit = _root.editState();
    RootSensorState& sensor = _root.sensorState();
    RootPageNotifier& state = _root.sharedState().rootPageNotifier();
    state.setEditDiscardFlag(true);
    sensor.areaDataNotifier().update(edit.areaModel().getAllData());
    sensor.sensorParameterNotifier().setDetailValues(edit.parameterPage().getAllData());
    sensor.regionParameterNotifier().setDetailValues(edit.regionPage().getAllData());
    state.setEditDiscardFlag(false);
}

}  // namespace app
