#include "Page/Main/RootLogLoadTarget.h"

#include <algorithm>

#include "Page/Main/BarRebuildBatch.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MonitorMode/LogParserExt.h"
#include "Page/Main/FileContentHelper.h"
#include "Page/Main/RootPage.h"
#include "Page/Model/SensorModelBase.h"

namespace app {

LogLoadEditStates RootLogLoadTarget::editStates() const {
    RootEditState& edit = _root.editState();
    LogLoadEditStates states;
    states.area = edit.areaModel().isEdited();
    states.regionParameter = edit.regionPage().isEdited();
    states.sensorParameter = edit.parameterPage().isEdited();
    return states;
}

void RootLogLoadTarget::clearLatestScan() {
    _root.sensorState().measurementDataNotifier().update(qor::MeasurementData{});
}

void RootLogLoadTarget::resetAfterFailedLoad() {
    _root.editState().dataLife().scanLogLoaded();
    _root.editState().areaModel().clear();
    _root.sensorState().sensorInformationNotifier().update(std::vector<qor::InformationRecord>{});
    _root.editState().selectModel(nullptr);
}

void RootLogLoadTarget::setApplyingLoadedFile(bool applying) {
    _root.sharedState().rootPageNotifier().setEditDiscardFlag(applying);
}

QCoro::Task<> RootLogLoadTarget::applyLogSettings(qor::QlxContents& contents, const SensorModelBase& plugin,
                                                  const std::optional<qor::AreaData>& areas, int maxAreas,
                                                  int maxRegions, int layers,
                                                  const std::vector<qor::InformationRecord>& information,
                                                  QPointer<QWidget> context) {
    if (!context) co_return;
    RootSensorState& sensor = _root.sensorState();
    RootEditState& edit = _root.editState();
    std::shared_ptr<const qor::VntInformation> installed;
    PageDataOutcome loaded;
    {
        // The bars follow most of what changes here: each rebuilds once, from the end state.
        const BarRebuildBatch bars;
        // A log's values are never a project to write: a sensor connected later replaces them,
        // and Save asks where.
        loaded = edit.dataLife().scanLogLoaded();
        // A log without areas stands for a sensor holding empty ones of the plug-in's counts;
        // a count of zero leaves nothing to make.
        if (areas) {
            sensor.areaDataNotifier().update(areas->areas);
        } else if (maxAreas > 0 && maxRegions > 0 && layers > 0) {
            sensor.areaDataNotifier().update(qor::AreaData::empty(maxAreas, maxRegions, layers).areas);
        }
        FileContentHelper::updateAllParameters(context, plugin, information);
        if (areas && areas->length() > 0) {
            edit.areaModel().apply(context, areas->areas);
        } else {
            edit.areaModel().setDefault(context);
        }
        installed = sensor.sensorInformationNotifier().value();
        if (installed->supportsMultiLayer()) {
            FileContentHelper::updateRegionParameters(context, contents, *installed, true);
        }
    }
    // The batch is closed while this may wait for the user.
    if (edit.editorPage().isSetDelayForEachArea()) {
        co_await FileContentHelper::updateRegionParamterDisplayConfigurationIfNeeded(context);
        if (!context) co_return;
    }
    const BarRebuildBatch bars;
    FileContentHelper::updateSensorParameters(context, contents, plugin.params(), true);
    MultiMeasurementCanvasController& canvases = _root.canvasController();
    canvases.updateIN(*installed);
    edit.areaModel().clearAllHistory();
    if (installed->supportsMultiLayer()) {
        // One canvas per layer, never more than the model has (the count comes from the file).
        const int modelLayers = LogParserExt::counts(plugin.information().records(), std::nullopt).layers;
        canvases.growTo(std::clamp(installed->_getValue<int>("number_of_layers", 1), 1, std::max(1, modelLayers)));
    } else {
        canvases.shrinkTo(1);
    }
    canvases.repaintAll(true);
    // The user agreed to discard the edits (or had none): a value the log holds no section for, or
    // holds as the page's unedited value already, is no edit left behind either.
    if (loaded.edits == PageDataEdits::discarded) edit.dataLife().discardEdits(false);
}

void RootLogLoadTarget::setDistanceOnly(bool distanceOnly) {
    _root.canvasController().setDistanceOnly(distanceOnly);
}

void RootLogLoadTarget::setGrouping(int grouping) {
    _root.canvasController().setGrouping(grouping);
}

}  // namespace app
