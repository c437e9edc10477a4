#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "Common/Signal.h"
#include "Page/Main/ContentView/DataTable/DataTableController.h"
#include "Page/Main/ContentView/Editable/EditableObjectType.h"
#include "Page/Main/ContentView/Editable/IEditorPageNotifier.h"
#include "Page/Main/ContentView/FeatureChannels/CanvasStateClient.h"
#include "Page/Main/ContentView/FeatureChannels/CopyChannelClient.h"
#include "Page/Main/ContentView/FeatureChannels/EditStateClient.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelClient.h"
#include "Page/Main/ContentView/FeatureChannels/IChannelSource.h"
#include "Page/Main/ContentView/FeatureChannels/RepaintClient.h"
#include "Page/Main/ContentView/FeatureChannels/SensorInformationClient.h"
#include "Page/Main/ContentView/ReferenceMode/GetReferenceLayerState.h"
#include "Page/Main/ContentView/ReferenceMode/GetReferenceParameterStateCommand.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceAreaEditRecord.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceDataTableLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceEditMode.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceHistoryObject.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceModeEnvironment.h"
#include "VntLib/Data/Parameter/ParameterEntry.h"

namespace app {

// The page state of the reference-area editor: the edit record of the reference area (per layer
// slot the read layer, the edited layer and an error mark; per reference parameter edit,
// original and default values), the layer tools (undo and redo per layer, copy, cut, paste,
// delete, reset) and the editor's tool state (edit mode, current vertex, vertex drag, rubber-band
// selection). Every change of an edited layer goes through updateEditLayer, one undo step each.
// Created once by the root page, bound to the channel hosts with connectHost.
class ReferencePageNotifier : public IEditorPageNotifier<ReferenceAreaEditRecord>, public SensorInformationClient {
public:
    using History = HistoryChannelClient<ReferenceHistoryObject>;
    using Copy = CopyChannelClient<qor::ReferenceLayerRecord>;

    explicit ReferencePageNotifier(ReferenceModeEnvironment environment = {});
    ~ReferencePageNotifier() override;

    const ReferenceModeEnvironment& environment() const { return _environment; }
    void setEnvironment(ReferenceModeEnvironment environment) { _environment = std::move(environment); }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) { return _changed.listen(std::move(listener)); }
    void notify() const { _changed.notify(); }
    // Repaints the area layer of every canvas (when the repaint channel is bound).
    void _repaint(bool force) const;

    // --- binding ----------------------------------------------------------------------------
    // Offers the history, copy, repaint, edit-state and canvas-state clients to the host.
    void connectHost(IChannelSource& source);
    History& historyClient() { return _history; }
    // The current sensor information: the bound client's, else the service's, else defaults.
    std::shared_ptr<const qor::VntInformation> information() const;
    // The layer shown on the canvas (0 while the edit-state channel is unbound).
    int currentLayerId() const { return _editState.isBound() ? _editState.currentLayerId() : 0; }
    bool isConnected() const;

    // --- sizing and feeding ---------------------------------------------------------------------
    void initialize(int layerCount);
    void resize(int layerCount, int stepCount);
    void setParamModels(const std::vector<ReferenceParameterRecord::IntItem>& models);
    void setValidParamList(const std::vector<qor::ParameterDefinition>& definitions);
    // The sensor-side layers become the unedited ones, and the edited ones too where discardEdits
    // is set or the layer count changed. Otherwise a pending edit stays, and a layer the user has
    // not edited follows them.
    void setAreas(const std::vector<qor::ReferenceLayerRecord>& layers, bool discardEdits);
    void setParameter(const qor::ParameterEntry<std::int64_t>& entry, bool discardEdit = false);
    void setLayerError(int index, bool flag);
    void setParameterError(const std::string& name, bool flag);
    void resetAllError();
    void discardEditValue();
    void clearAllHistory();

    // --- queries --------------------------------------------------------------------------------
    qor::ReferenceLayerRecord layer(EditableObjectType type, int index) const;
    const qor::ReferenceRange& range(int layerIndex, int step) const;
    std::optional<int> parameter(EditableObjectType type, const std::string& name) const;
    std::vector<std::string> keys() const { return _record.keys(); }
    int length() const { return _record.length(); }
    const ReferenceAreaEditRecord& record() const { return _record; }
    // Holds the record again (as taken from record()), then notifies.
    void restore(ReferenceAreaEditRecord record) {
        _record = std::move(record);
        notify();
    }
    qor::VertexIndexList vertexList(int layerIndex) const { return layer(EditableObjectType::edit, layerIndex).editedIndices(); }
    int numberOfRanges() const { return layer(EditableObjectType::edit, 0).length(); }

    using IEditorPageNotifierBase::isEdited;
    bool isEdited() const override { return _record.isEdited(); }
    bool isError() const override { return _record.isError(); }
    bool isDirty() const override { return _record.isDirty(); }
    bool isEdited(const IGetReferenceStateCommand& data) const { return _record.isEdited(data); }
    bool isError(const IGetReferenceStateCommand& data) const { return _record.isError(data); }
    bool isDirty(const IGetReferenceStateCommand& data) const { return _record.isDirty(data); }
    bool isAllLayerDefault() const;
    bool isAllParamDefault() const;
    ReferenceAreaEditRecord getDirtyData() const { return _record.getDirtyData(); }
    QString getPageName() const override;

    // --- edits ------------------------------------------------------------------------------------
    void updateEditLayer(int index, const qor::ReferenceLayerRecord& layer);
    void updateEditParameter(const std::string& name, int value);
    void deleteLayer(int index);
    void resetLayer(int index);
    void copy(int index);
    void cut(int index);
    void paste(int index);
    void undo(int index);
    void redo(int index);
    void resetParam();
    // The parameter panel's default button: every edit value to its default.
    void initializeEditValues();
    // Slot original and edit both become the layer (no undo step); for defaults without a sensor.
    void setOriginalAndEdit(int index, const qor::ReferenceLayerRecord& layer);

    // --- tool state -------------------------------------------------------------------------------
    ReferenceEditMode editMode() const { return _editMode; }
    void setEditMode(ReferenceEditMode mode);
    bool isVertexMoving() const { return _isVertexMoving; }
    void setIsVertexMoving(bool value);
    const std::optional<int>& currentVertex() const { return _currentVertex; }
    void setCurrentVertex(std::optional<int> step);
    const std::set<int>& inDeleteRangeVertices() const { return _inDeleteRangeVertices; }
    void setInDeleteRangeVertices(std::set<int> steps);
    bool isParameterPanelExpanded() const { return _parameterPanelExpanded; }
    void setParameterPanelExpanded(bool value);
    bool isRegionPanelExpanded() const { return _regionPanelExpanded; }
    void setRegionPanelExpanded(bool value);

    // --- vertex table -------------------------------------------------------------------------------
    DataTableController& tableController() { return _table; }
    // The step of every table row, in row order (set when the rows are rebuilt).
    void setTableSteps(std::vector<int> steps) { _tableSteps = std::move(steps); }
    const std::vector<int>& tableSteps() const { return _tableSteps; }
    // A tap on a row makes its vertex the current one.
    void _tapCell(CellPosition position, std::optional<QSizeF> size);
    // A double tap on an X or Y cell in point mode opens an inline integer editor in that cell.
    void _doubleTapCell(CellPosition position, std::optional<QSizeF> size);
    // Puts the shown value back into the double-tapped cell.
    void _finishEditVertexPosition();
    ReferenceDataTableLogic& tableLogic() { return _tableLogic; }

    // --- sensor and files ---------------------------------------------------------------------------
    QCoro::Task<bool> readFromSensor(QWidget* context) override;
    using IEditorPageNotifierBase::writeToSensor;
    QCoro::Task<bool> writeToSensor(QWidget* context, bool isDirtyOnly) override;
    void apply(QWidget* context, const ReferenceAreaEditRecord& data) override;
    void setDefault(QWidget* context) override;

    // Re-derives every minimum and maximum from the tolerance (no undo step, no notification).
    void _applyToleranceToLayer();
    void _resetCurrentVertex();

private:
    void _applyHistoryObject(int index, bool isUndo);

    ReferenceModeEnvironment _environment;
    ReferenceAreaEditRecord _record;
    History _history;
    Copy _copy;
    RepaintClient _repaintClient;
    EditStateClient _editState;
    CanvasStateClient _canvasState;
    ReferenceEditMode _editMode = ReferenceEditMode::point;
    bool _isVertexMoving = false;
    std::optional<int> _currentVertex = 0;
    std::set<int> _inDeleteRangeVertices;
    bool _parameterPanelExpanded = true;
    bool _regionPanelExpanded = true;
    qor::Signal<> _changed;
    ReferenceDataTableLogic _tableLogic{*this};
    DataTableController _table;
    std::vector<int> _tableSteps;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

public:
    const CanvasStateClient& canvasState() const { return _canvasState; }
    const std::shared_ptr<bool>& alive() const { return _alive; }
};

}  // namespace app
