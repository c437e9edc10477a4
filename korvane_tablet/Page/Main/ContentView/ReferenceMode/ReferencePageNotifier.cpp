/*
 * Holds the state of the reference-area editor and tells its listeners when it changes. Layers and
 * parameters each have an original and an edit value in one record: sensor data arrives through
 * setAreas and setParameter, user edits through the update, paste and delete methods. A layer edit
 * first stores the previous layer in the bound history, and a changed tolerance re-derives the
 * bounds of the layers. History, clipboard, repaint and canvas state are channel clients that
 * connectHost attaches, so their use is guarded by isBound. Reading, writing, applying and
 * defaults are delegated to ReferencePageLogic, which calls back into this object.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"

#include <algorithm>
#include <limits>

#include <QTimer>

#include "Common/Rounding.h"
#include "Page/Main/ContentView/DataTable/DataTableCell.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexEditorCell.h"

#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace {
// Name of the one parameter whose edit also changes the layers, because their bounds are computed
// from it.
constexpr const char* kReferencePageTolerance = "tolerance";

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int referencePageClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

ReferencePageNotifier::ReferencePageNotifier(ReferenceModeEnvironment environment)
    : _environment(std::move(environment)),
      _table([this](CellPosition position, std::optional<QSizeF> size) { _tapCell(position, size); },
             [this](CellPosition position, std::optional<QSizeF> size) { _doubleTapCell(position, size); }, 38.0) {}

// Opens a number editor in the X or Y column of the vertex table. It does so in point mode alone,
// for an existing row, and while no other editor is open.
void ReferencePageNotifier::_doubleTapCell(CellPosition position, std::optional<QSizeF> size) {
    if (_editMode != ReferenceEditMode::point || position.column < 0 || position.column > 1) return;
    if (position.row < 0 || position.row >= static_cast<int>(_tableSteps.size()) || _tableLogic.isEditing()) return;
    const int step = _tableSteps[position.row];
    const bool isX = position.column == 0;
    // The canvas angle is negated for the table's conversion. Angle and flip are captured by value
    // below, so a typed number is interpreted in the view the editor was opened in, even if the
    // canvas is turned meanwhile.
    const double rotation = _canvasState.isBound() ? -_canvasState.rotRad() : 0.0;
    const bool flip = _canvasState.isBound() && _canvasState.isFlip();
    const auto value = _tableLogic.openEditor(step, isX, rotation, flip);
    if (!value) return;
    const int limit = information()->areaMaxRange();
    // The cell's callbacks keep their own copy of the flag, since the shared cell may outlive this
    // object. They test it before using the captured this.
    const auto alive = _alive;
    auto cell = std::make_shared<ReferenceVertexEditorCell>(
        *value, -limit, limit, size ? size->width() - 1 : 100.0,
        [this, alive, step, isX, rotation, flip](int entered) {
            if (*alive) _tableLogic.onChangedVertexPosition(entered, step, isX, rotation, flip);
        },
        [this, alive](bool hasFocus) {
            if (!*alive) return;
            _tableLogic.onFocusChanged(hasFocus);
            if (!hasFocus) {
                // The editor widget is still handling its focus event: replace it afterwards.
                QTimer::singleShot(0, [this, alive] {
                    // Tested again because the page can be destroyed between the focus event and
                    // the timer firing.
                    if (*alive) _finishEditVertexPosition();
                });
            }
        });
    _table.assignCell(position, cell);
}

// Replaces the editor with plain text computed from the stored layer rather than from the typed
// input, so the cell shows what was actually taken over.
void ReferencePageNotifier::_finishEditVertexPosition() {
    const auto tapped = _table.doubleTappedIndex();
    if (!tapped) return;
    const auto info = information();
    // The table may have lost rows while the editor was open, so the remembered row is checked
    // again before it is used as an index.
    if (info->areaLastStep() >= info->areaFirstStep() && tapped->row < static_cast<int>(_tableSteps.size())) {
        const int step = _tableSteps[tapped->row];
        const auto current = layer(EditableObjectType::edit, currentLayerId());
        if (step < current.length()) {
            const double rotation = _canvasState.isBound() ? -_canvasState.rotRad() : 0.0;
            const bool flip = _canvasState.isBound() && _canvasState.isFlip();
            const auto p = ReferenceDataTableLogic::calcXYWithRotAndFlip(current[step].distance, step, *info, rotation, flip);
            _table.assignCell(*tapped, DataTableCell::text(QString::number(
                                           qor::roundToIntSaturating(tapped->column == 0 ? p.x : p.y))));
        }
    }
    // Done even if the text could not be rebuilt, so that no stale position remains for a later
    // call.
    _table.clearDoubleTapped();
    notify();
}

// Selecting a table row selects its vertex. The repaint is requested without force because the
// layer data has not changed.
void ReferencePageNotifier::_tapCell(CellPosition position, std::optional<QSizeF>) {
    if (position.row < 0 || position.row >= static_cast<int>(_tableSteps.size())) return;
    setCurrentVertex(_tableSteps[position.row]);
    _repaint(false);
}

// Callbacks, timers and coroutines hold copies of this shared flag and stop when they find it
// false.
ReferencePageNotifier::~ReferencePageNotifier() { *_alive = false; }

void ReferencePageNotifier::connectHost(IChannelSource& source) {
    IChannelClient* clients[] = {&_history, &_copy, &_repaintClient, &_editState, &_canvasState};
    for (IChannelClient* client : clients) source.connectClient(*client);
}

// Prefers the information bound through the channel, then the service's current one. With neither,
// a shared default object is returned, so callers get a valid pointer in that case too.
std::shared_ptr<const qor::VntInformation> ReferencePageNotifier::information() const {
    if (isSensorInformationBound()) {
        if (auto info = vntInfo()) return info;
    }
    if (_environment.service) return _environment.service->currentInformation();
    static const auto defaults = std::make_shared<const qor::VntInformation>();
    return defaults;
}

bool ReferencePageNotifier::isConnected() const {
    return _environment.service && _environment.service->isConnecting();
}

void ReferencePageNotifier::_repaint(bool force) const {
    if (_repaintClient.isBound()) _repaintClient.repaintArea(force);
}

// --- sizing and feeding ------------------------------------------------------------------------

void ReferencePageNotifier::initialize(int layerCount) {
    // Adjusts the history alone; the record keeps its length until resize() or setAreas() is
    // called.
    if (layerCount != _record.length() && _history.isBound()) _history.resize(layerCount);
}

// Changes the number of slots and keeps the layers already present, including their own step
// counts. stepCount applies to new slots and missing values: going from 2 layers to 3 with 100
// steps keeps slots 0 and 1 and adds an empty slot 2 of 100 steps. Slots beyond the new count are
// dropped. No notification is sent.
void ReferencePageNotifier::resize(int layerCount, int stepCount) {
    std::vector<qor::ReferenceLayerRecord> edits;
    std::vector<qor::ReferenceLayerRecord> originals;
    for (int i = 0; i < layerCount; ++i) {
        if (i < _record.length()) {
            const auto& slot = _record.layerSlots()[i];
            const auto fresh = qor::ReferenceLayerRecord::empty(i, std::max(stepCount, 0));
            edits.push_back(slot.edit() ? *slot.edit() : fresh);
            originals.push_back(slot.original() ? *slot.original() : fresh);
        } else {
            edits.push_back(qor::ReferenceLayerRecord::empty(i, std::max(stepCount, 0)));
            originals.push_back(edits.back());
        }
    }
    _record.setAreas(edits, originals);
    if (_history.isBound()) _history.resize(std::max(layerCount, 0));
}

void ReferencePageNotifier::setParamModels(const std::vector<ReferenceParameterRecord::IntItem>& models) {
    _record.setParamModels(models);
    notify();
}

void ReferencePageNotifier::setValidParamList(const std::vector<qor::ParameterDefinition>& definitions) {
    _record.setValidParamList(definitions);
}

// Takes over the layers the sensor holds as originals. Pending edits survive unless discardEdits
// is set or the number of layers has changed, since the slots are then rebuilt.
void ReferencePageNotifier::setAreas(const std::vector<qor::ReferenceLayerRecord>& layers, bool discardEdits) {
    const bool countChanged = _record.length() != static_cast<int>(layers.size());
    if (countChanged) {
        std::vector<qor::ReferenceLayerRecord> empties;
        for (std::size_t i = 0; i < layers.size(); ++i) empties.emplace_back(static_cast<int>(i), std::vector<qor::ReferenceRange>{});
        _record.setAreas(empties, empties);
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        auto& slot = _record.layerSlots()[i];
        // A layer the user has not edited shows what the sensor holds; only a pending edit stays.
        if (discardEdits || countChanged || !slot.isEdited()) slot.setEdit(layers[i]);
        // Set after the edit decision above, so that isEdited() judges the slot before the new
        // original arrives.
        slot.setOriginal(layers[i]);
    }
    if (discardEdits) {
        _record.discardEditValue();
        if (_history.isBound()) _history.resize(static_cast<int>(layers.size()));
    }
    notify();
}

void ReferencePageNotifier::setParameter(const qor::ParameterEntry<std::int64_t>& entry, bool discardEdit) {
    if (ReferenceParameterEditValue* value = _record.parameters().find(entry.name)) {
        std::optional<int> number;
        if (entry.value) number = referencePageClampToInt(*entry.value);
        value->setOriginal(number);
        // An existing edit stays unless it is to be discarded: with an edit of 20 and an incoming
        // 15, the edit remains 20 or becomes 15 depending on discardEdit. A parameter without an
        // edit takes the incoming value.
        if (!value->edit() || discardEdit) value->setEdit(number);
    }
    notify();
}

void ReferencePageNotifier::setLayerError(int index, bool flag) {
    // The sensor's layer count can exceed the record's, so an unknown index is ignored instead of
    // being treated as an error.
    if (index < 0 || index >= _record.length()) return;
    _record.setLayerError(index, flag);
    notify();
}

void ReferencePageNotifier::setParameterError(const std::string& name, bool flag) {
    if (!_record.parameters()[name]) return;
    _record.setParameterError(name, flag);
    notify();
}

void ReferencePageNotifier::resetAllError() {
    for (auto& slot : _record.layerSlots()) slot.setIsError(false);
    for (const auto& name : _record.keys()) _record.setParameterError(name, false);
    notify();
}

void ReferencePageNotifier::discardEditValue() {
    _record.discardEditValue();
    // The stored steps lead back to edits that have just been given up, so they are dropped as
    // well.
    clearAllHistory();
    notify();
}

void ReferencePageNotifier::clearAllHistory() {
    if (_history.isBound()) _history.clearAll();
}

// --- queries ----------------------------------------------------------------------------------------

qor::ReferenceLayerRecord ReferencePageNotifier::layer(EditableObjectType type, int index) const {
    // The result is a copy, and its id depends on the case: defaults and missing values keep the
    // requested index with no steps, while an index outside the record gives id 0 with no steps.
    if (type == EditableObjectType::def) return qor::ReferenceLayerRecord(index, {});
    if (index < 0 || index >= _record.length()) return qor::ReferenceLayerRecord(0, {});
    const auto& value = type == EditableObjectType::edit ? _record.edit(index) : _record.original(index);
    return value ? *value : qor::ReferenceLayerRecord(index, {});
}

const qor::ReferenceRange& ReferencePageNotifier::range(int layerIndex, int step) const {
    // Unlike layer(), this checks nothing. The caller has to pass a slot that has an edit value
    // and a step within it; the reference is valid until that layer is replaced.
    return (*_record.edit(layerIndex))[step];
}

std::optional<int> ReferencePageNotifier::parameter(EditableObjectType type, const std::string& name) const {
    return _record.getParameter(type, name);
}

bool ReferencePageNotifier::isAllLayerDefault() const {
    for (const auto& slot : _record.layerSlots()) {
        // A slot without an edit value counts as default, so a record with no slots gives true.
        if (slot.edit() && !slot.edit()->isEmpty()) return false;
    }
    return true;
}

bool ReferencePageNotifier::isAllParamDefault() const {
    for (const auto& value : _record.parameters().values()) {
        if (!value.isDefault()) return false;
    }
    return true;
}

QString ReferencePageNotifier::getPageName() const {
    return LocaleSettings::instance().currentTranslations().message().settings().referenceArea();
}

// --- edits --------------------------------------------------------------------------------------------

void ReferencePageNotifier::updateEditLayer(int index, const qor::ReferenceLayerRecord& layer) {
    if (index < 0 || index >= _record.length()) return;
    const auto& current = _record.edit(index);
    // An equal layer leaves no undo step and sends no notification.
    if (current && *current == layer) return;
    if (_history.isBound()) {
        // current refers into the record, so the old layer has to be stored before setLayer
        // replaces it. A slot that had no edit is stored as a layer without steps.
        _history.commit(index, ReferenceHistoryObject{current ? *current : qor::ReferenceLayerRecord(index, {})});
    }
    _record.setLayer(EditableObjectType::edit, index, layer);
    notify();
}

void ReferencePageNotifier::updateEditParameter(const std::string& name, int value) {
    ReferenceParameterEditValue* entry = _record.parameters().find(name);
    if (!entry || entry->edit() == value) return;
    entry->setEdit(value);
    // Runs after setEdit because it reads the tolerance back from the record.
    if (name == kReferencePageTolerance) _applyToleranceToLayer();
    notify();
}

void ReferencePageNotifier::deleteLayer(int index) {
    if (index < 0 || index >= _record.length()) return;
    // The empty layer keeps the old step count, so steps still match the sensor's. Going through
    // updateEditLayer makes the deletion undoable.
    updateEditLayer(index, qor::ReferenceLayerRecord::empty(index, layer(EditableObjectType::edit, index).length()));
    if (_currentVertex) {
        _currentVertex.reset();
        notify();
    }
}

void ReferencePageNotifier::copy(int index) {
    if (index < 0 || index >= _record.length() || !_copy.isBound()) return;
    _copy.copy(layer(EditableObjectType::edit, index));
}

void ReferencePageNotifier::cut(int index) {
    // The copy has to come first, as the deletion empties the layer it reads.
    copy(index);
    deleteLayer(index);
}

void ReferencePageNotifier::paste(int index) {
    if (!_copy.isBound()) return;
    const auto stored = _copy.paste();
    if (!stored) return;
    // The stored ranges are given the target's id, since they may come from another slot.
    updateEditLayer(index, qor::ReferenceLayerRecord(index, stored->ranges()));
    // The copied bounds may have been computed with a different tolerance. This writes to the
    // record directly, so the paste remains a single undo step.
    _applyToleranceToLayer();
    _resetCurrentVertex();
}

void ReferencePageNotifier::resetLayer(int index) {
    if (index < 0 || index >= _record.length()) return;
    _record.discardLayerEditValue(index);
    // Undo steps made before the reset no longer apply, so the reset itself cannot be undone.
    if (_history.isBound()) _history.clear(index);
    _applyToleranceToLayer();
    _resetCurrentVertex();
    notify();
}

void ReferencePageNotifier::undo(int index) { _applyHistoryObject(index, true); }
void ReferencePageNotifier::redo(int index) { _applyHistoryObject(index, false); }

// Hands the present layer to the history in exchange for the stored one, so the opposite direction
// can bring it back: after a change from A to B, undo gives in B and gets A, and redo gives in A
// and gets B.
void ReferencePageNotifier::_applyHistoryObject(int index, bool isUndo) {
    if (index < 0 || index >= _record.length() || !_history.isBound()) return;
    ReferenceHistoryObject current{layer(EditableObjectType::edit, index)};
    const auto entry = isUndo ? _history.undo(index, std::move(current)) : _history.redo(index, std::move(current));
    if (!entry) return;
    // Written straight to the record, because updateEditLayer would commit a new step to the
    // history being walked.
    _record.setLayer(EditableObjectType::edit, index, entry->layer);
    _resetCurrentVertex();
    _applyToleranceToLayer();
    notify();
}

void ReferencePageNotifier::resetParam() {
    _record.parameters().discardEditValue();
    // Discarding the edits may have changed the tolerance, so the layers have to follow.
    _applyToleranceToLayer();
    notify();
}

void ReferencePageNotifier::initializeEditValues() {
    for (const auto& name : _record.keys()) {
        _record.initializeEditValues(name);
        notify();
        _applyToleranceToLayer();
    }
}

// Makes both values equal without an undo step or a notification; the caller notifies, as
// _setDefaultArea does.
void ReferencePageNotifier::setOriginalAndEdit(int index, const qor::ReferenceLayerRecord& layer) {
    if (index < 0 || index >= _record.length()) return;
    _record.setLayer(EditableObjectType::original, index, layer);
    _record.setLayer(EditableObjectType::edit, index, layer);
}

// Keeps the selection if its step is still a vertex of the current layer, otherwise moves it to
// the first vertex or clears it. With step 40 selected and vertices at 10 and 25 left, step 10
// becomes selected.
void ReferencePageNotifier::_resetCurrentVertex() {
    if (!_currentVertex) return;
    const auto vertices = vertexList(currentLayerId());
    if (vertices.indexOf(*_currentVertex) >= 0) return;
    setCurrentVertex(vertices.length() > 0 ? std::optional<int>(vertices[0]) : std::nullopt);
}

void ReferencePageNotifier::_applyToleranceToLayer() {
    const auto tolerance = parameter(EditableObjectType::edit, kReferencePageTolerance);
    // Before the model's reference parameters are known there is no tolerance: the layers keep
    // their bounds rather than being re-derived from a made-up value.
    if (tolerance) {
        const auto info = information();
        for (int i = 0; i < _record.length(); ++i) {
            const auto& edit = _record.edit(i);
            if (!edit) continue;
            // Works on a copy that replaces the edit once its steps are done. The direct write
            // below adds no undo step, since the bounds follow from the tolerance and are derived
            // again after an undo.
            qor::ReferenceLayerRecord updated(edit->id(), edit->ranges());
            for (int j = 0; j < updated.length(); ++j) {
                // Copied by value because setRange changes the same layer that its state and
                // distance are read from.
                const qor::ReferenceRange step = updated[j];
                if (step.isEmpty()) continue;
                ReferenceVertexUtility::setRange(updated, step.state, j, step.distance, *tolerance, *info);
            }
            _record.setLayer(EditableObjectType::edit, i, updated);
        }
    }
    // Forced, and requested even without a tolerance, because callers rely on it to show the layer
    // they have just replaced.
    _repaint(true);
}

// --- tool state -----------------------------------------------------------------------------------------

void ReferencePageNotifier::setEditMode(ReferenceEditMode mode) {
    _editMode = mode;
    notify();
}

void ReferencePageNotifier::setIsVertexMoving(bool value) {
    if (_isVertexMoving == value) return;
    _isVertexMoving = value;
    notify();
}

void ReferencePageNotifier::setCurrentVertex(std::optional<int> step) {
    // Selecting the same step again sends no notification.
    if (_currentVertex == step) return;
    _currentVertex = step;
    notify();
}

void ReferencePageNotifier::setInDeleteRangeVertices(std::set<int> steps) {
    _inDeleteRangeVertices = std::move(steps);
    notify();
}

void ReferencePageNotifier::setParameterPanelExpanded(bool value) {
    _parameterPanelExpanded = value;
    notify();
}

void ReferencePageNotifier::setRegionPanelExpanded(bool value) {
    _regionPanelExpanded = value;
    notify();
}

// --- sensor and files ----------------------------------------------------------------------------------------

QCoro::Task<bool> ReferencePageNotifier::readFromSensor(QWidget* context) {
    // The coroutine works on this object by reference and watches its alive flag, so the page may
    // be destroyed while the returned task is pending.
    return ReferencePageLogic::readFromSensor(*this, context);
}

QCoro::Task<bool> ReferencePageNotifier::writeToSensor(QWidget* context, bool isDirtyOnly) {
    return ReferencePageLogic::writeToSensor(*this, context, isDirtyOnly);
}

void ReferencePageNotifier::apply(QWidget* context, const ReferenceAreaEditRecord& data) {
    ReferencePageLogic::apply(*this, context, data);
    // The new layers may lack the selected vertex, so the selection is checked after they are in
    // place.
    _resetCurrentVertex();
    notify();
}

void ReferencePageNotifier::setDefault(QWidget* context) {
    ReferencePageLogic::setDefault(*this, context);
    notify();
}

}  // namespace app
