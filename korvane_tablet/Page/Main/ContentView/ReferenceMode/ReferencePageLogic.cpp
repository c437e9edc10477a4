/*
 * Moves reference parameters and layers between the page's record and the sensor service. A read
 * runs two passes, parameters first and layers second, and a write does the same with data
 * captured before its first wait. Each pass is a generator that handles one item at a time, marks
 * that item's error state on the page and yields to a progress display, while a shared run record
 * carries time-outs and refusals back to the awaiting operation. The page and the screen can
 * disappear during a wait, so the passes test the page's alive flag before touching it again.
 * Accepted writes go through apply, which decides whether values become edits or go to the
 * service's notifiers.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferencePageLogic.h"

#include <algorithm>
#include <memory>

#include <QCoro/QCoroAsyncGenerator>
#include <QPointer>

#include "Dialog/Extension/StreamBoolExt.h"
#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Model/SensorModelBase.h"
#include "SettingItem/Model/SettingNumericIntModel.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace {

// Shared by the four progress displays below. The increment of one matches the totals passed with
// it, which count names, details or layers.
constexpr inputs::LineProgressOptions kReferenceLogicProgress{.perIncrement = 1, .visibleCancel = false};

// The streams yield plain bools, which cannot tell a time-out from a refusal, so the reason is
// kept here. Generator and awaiting operation hold it through a shared_ptr, so it can still be
// read after the stream has been consumed.
struct ReferenceLogicRun {
    bool timedOut = false;
    bool failed = false;
};

// One read per parameter name; a time-out ends the stream. Anything but success marks the
// parameter in error (a sensor still generating, or refusing the name, has not given a value).
QCoro::AsyncGenerator<bool> referenceLogicReadParameters(ReferencePageNotifier& page, SensorServiceProvider& service,
                                                         std::vector<std::string> names,
                                                         std::shared_ptr<ReferenceLogicRun> run) {
    // The flag is copied into the coroutine frame and therefore outlives the page, whose
    // destructor sets it to false. Testing it after a wait never touches the page itself.
    const auto alive = page.alive();
    for (const auto& name : names) {
        const qor::ComStatus status = co_await service.readReferenceParameter(name);
        if (!*alive) co_return;
        // A time-out returns before the yield, so this name is neither counted nor marked, and the
        // names after it are not requested.
        if (status == qor::ComStatus::timeout) {
            run->timedOut = true;
            co_return;
        }
        bool ok = status == qor::ComStatus::success;
        if (!ok) run->failed = true;
        // Success also passes through here, which clears an error mark left by an earlier attempt.
        page.setParameterError(name, !ok);
        co_yield ok;
    }
}

// Same course as the parameter stream, with the layer index as key. The count comes from the
// sensor information and may exceed the page's slots; setLayerError ignores an index without a
// slot.
QCoro::AsyncGenerator<bool> referenceLogicReadLayers(ReferencePageNotifier& page, SensorServiceProvider& service,
                                                     int layerCount, std::shared_ptr<ReferenceLogicRun> run) {
    const auto alive = page.alive();
    for (int index = 0; index < layerCount; ++index) {
        const qor::ComStatus status = co_await service.readReferenceArea(index);
        if (!*alive) co_return;
        if (status == qor::ComStatus::timeout) {
            run->timedOut = true;
            co_return;
        }
        bool ok = status == qor::ComStatus::success;
        if (!ok) run->failed = true;
        page.setLayerError(index, !ok);
        co_yield ok;
    }
}

// Takes the details by value because the generator body runs after the calling expression has
// ended. A refused detail marks its parameter and the stream continues with the next one when
// resumed.
QCoro::AsyncGenerator<bool> referenceLogicWriteParameters(ReferencePageNotifier& page, SensorServiceProvider& service,
                                                          std::vector<qor::ParameterDetail> details,
                                                          std::shared_ptr<ReferenceLogicRun> run) {
    const auto alive = page.alive();
    for (const auto& detail : details) {
        const qor::ComStatus status = co_await service.writeReferenceParameter(detail);
        if (!*alive) co_return;
        if (status == qor::ComStatus::timeout) {
            run->timedOut = true;
            co_return;
        }
        bool ok = status == qor::ComStatus::success;
        if (!ok) run->failed = true;
        page.setParameterError(detail.name, !ok);
        co_yield ok;
    }
}

QCoro::AsyncGenerator<bool> referenceLogicWriteLayers(ReferencePageNotifier& page, SensorServiceProvider& service,
                                                      std::vector<qor::ReferenceLayerRecord> layers,
                                                      std::shared_ptr<ReferenceLogicRun> run) {
    const auto alive = page.alive();
    for (const auto& layer : layers) {
        const qor::ComStatus status = co_await service.writeReferenceArea(layer);
        if (!*alive) co_return;
        if (status == qor::ComStatus::timeout) {
            run->timedOut = true;
            co_return;
        }
        bool ok = status == qor::ComStatus::success;
        if (!ok) run->failed = true;
        // Keyed by the layer's id, not its position: when just layer 2 is dirty, the list has one
        // entry at position 0, yet slot 2 must get the mark.
        page.setLayerError(layer.id(), !ok);
        co_yield ok;
    }
}

// The time-out is tested first because callers disconnect on it, whatever else went wrong. The
// count guards against a stream that ended early: with a total of 3 and 2 received the result is a
// failure even though no item was refused. With 3 of 3 received and one refusal, the failed flag
// gives the same result.
qor::ComStatus referenceLogicOutcome(const ReferenceLogicRun& run, const inputs::LineProgressState& state, int total) {
    if (run.timedOut) return qor::ComStatus::timeout;
    if (run.failed || !state.completedAll() || state.received != total) return qor::ComStatus::failure;
    return qor::ComStatus::success;
}

const auto& referenceLogicMessages() { return LocaleSettings::instance().currentTranslations().message(); }

// Looks up a definition by name, giving the service's definitions priority over those of the
// model. An empty result makes the callers skip the name.
std::optional<qor::ParameterDefinition> referenceLogicDefinition(const ReferencePageNotifier& page,
                                                                 const std::string& name) {
    SensorServiceProvider* service = page.environment().service;
    if (service) {
        if (auto definition = service->referenceParameterNotifier().getDefinition(name)) return definition;
    }
    // While connected, the service has the last word: a name it does not define stays undefined.
    // The model's definitions serve as a fallback when there is no connection.
    if (page.isConnected()) return std::nullopt;
    if (const SensorModelBase* model = page.environment().model()) {
        if (const auto& definitions = model->referenceParamDefs()) {
            for (const auto& definition : *definitions) {
                if (definition.name == name) return definition;
            }
        }
    }
    return std::nullopt;
}

// Gives an empty result both for a missing value and for a variant that holds something other than
// an integer.
std::optional<std::int64_t> referenceLogicNumber(const std::optional<qor::ParameterValue>& value) {
    if (!value) return std::nullopt;
    if (const auto* number = std::get_if<std::int64_t>(&*value)) return *number;
    return std::nullopt;
}

}  // namespace

bool ReferencePageLogic::isOverLimit(const qor::ReferenceLayerRecord& layer, int areaMaxRange) {
    if (layer.length() == 0) return false;
    // A maximum equal to the limit is still within it: with a limit of 30000, a layer reaching
    // 30000 passes and one reaching 30001 does not.
    return areaMaxRange < layer.maxRange();
}

// Returns true when there is no service or the sensor has no reference area, since there is
// nothing to read and a caller chaining several reads should go on. Pending edits are discarded
// before the first request.
QCoro::Task<bool> ReferencePageLogic::readFromSensor(ReferencePageNotifier& page, QWidget* context) {
    SensorServiceProvider* service = page.environment().service;
    if (!service || !page.information()->supportsReferenceArea()) co_return true;
    QPointer<QWidget> screen(context);
    page.environment().discardEdits(true);
    // Ends the read for a null context as well as for a screen destroyed while the edits were
    // being discarded.
    if (!screen) co_return false;
    const qor::ComStatus status = co_await read(page, screen);
    // A time-out is treated as a lost connection, unlike a refusal, which returns false and stays
    // connected. When the page is destroyed, read() reports failure, so this branch is not entered
    // for that reason.
    if (status == qor::ComStatus::timeout) {
        co_await service->disconnect();
        co_return false;
    }
    co_return status == qor::ComStatus::success;
}

// Reads the parameters and then the layers. A refusal in the first pass is remembered but does not
// stop the second, while a time-out ends the whole read at once. Without a model there are no
// parameter names to ask for, and the read starts with the layers.
QCoro::Task<qor::ComStatus> ReferencePageLogic::read(ReferencePageNotifier& page, QWidget* context) {
    SensorServiceProvider* service = page.environment().service;
    if (!service) co_return qor::ComStatus::failure;
    QPointer<QWidget> screen(context);
    const auto alive = page.alive();
    bool failed = false;
    if (const SensorModelBase* model = page.environment().model()) {
        std::vector<std::string> names;
        if (const auto& definitions = model->referenceParamDefs()) {
            for (const auto& definition : *definitions) names.push_back(definition.name);
        }
        auto run = std::make_shared<ReferenceLogicRun>();
        // Has to be taken before the names are moved into the stream, because the outcome check
        // needs the number afterwards.
        const int total = static_cast<int>(names.size());
        auto steps = referenceLogicReadParameters(page, *service, std::move(names), run);
        auto shown = inputs::StreamBoolExt::showLineProgress(std::move(steps), screen, total,
            referenceLogicMessages().readFromSensor().referenceArea().params().progress(), kReferenceLogicProgress);
        const auto state = co_await std::move(shown);
        if (!*alive) co_return qor::ComStatus::failure;
        const qor::ComStatus status = referenceLogicOutcome(*run, state, total);
        if (status == qor::ComStatus::timeout) co_return status;
        failed = status != qor::ComStatus::success;
    }
    // The screen may have closed during the parameter pass. The layers are then left out and the
    // result rests on the parameters alone.
    if (screen) {
        // The count falls back to 1 when the information has no such value, and a negative one
        // becomes 0, so the stream's loop simply does not run.
        const int layers = std::max(page.information()->_getValue<int>("number_of_layers", 1), 0);
        auto run = std::make_shared<ReferenceLogicRun>();
        auto steps = referenceLogicReadLayers(page, *service, layers, run);
        auto shown = inputs::StreamBoolExt::showLineProgress(std::move(steps), screen, layers,
            referenceLogicMessages().readFromSensor().referenceArea().regions().progress(), kReferenceLogicProgress);
        const auto state = co_await std::move(shown);
        if (!*alive) co_return qor::ComStatus::failure;
        const qor::ComStatus status = referenceLogicOutcome(*run, state, layers);
        if (status == qor::ComStatus::timeout) co_return status;
        // Keeps a failure from the parameter pass even when each layer was read successfully.
        failed = failed || status != qor::ComStatus::success;
    }
    co_return failed ? qor::ComStatus::failure : qor::ComStatus::success;
}

// Sends the details and reports the combined status. It neither disconnects on a time-out nor
// changes unedited values; writeToSensor does both, so a direct caller has to handle them itself.
QCoro::Task<qor::ComStatus> ReferencePageLogic::writeParameterWithProgress(ReferencePageNotifier& page, QWidget* context,
                                                                           std::vector<qor::ParameterDetail> details) {
    SensorServiceProvider* service = page.environment().service;
    if (!service) co_return qor::ComStatus::failure;
    const auto alive = page.alive();
    auto run = std::make_shared<ReferenceLogicRun>();
    const int total = static_cast<int>(details.size());
    auto steps = referenceLogicWriteParameters(page, *service, std::move(details), run);
    auto shown = inputs::StreamBoolExt::showLineProgress(std::move(steps), context, total,
        referenceLogicMessages().writeToSensor().referenceArea().params().progress(), kReferenceLogicProgress);
    const auto state = co_await std::move(shown);
    // The page was destroyed while the progress was showing. The run may look complete, but nobody
    // is left to take over the values, so this counts as a failure.
    if (!*alive) co_return qor::ComStatus::failure;
    co_return referenceLogicOutcome(*run, state, total);
}

// The layer counterpart of writeParameterWithProgress, with the same division of work between it
// and the caller. Error marks are set per layer id while the stream runs, and the caller reads
// them afterwards to find which layers were accepted.
QCoro::Task<qor::ComStatus> ReferencePageLogic::writeAreaWithProgress(ReferencePageNotifier& page, QWidget* context,
                                                                      std::vector<qor::ReferenceLayerRecord> layers) {
    SensorServiceProvider* service = page.environment().service;
    if (!service) co_return qor::ComStatus::failure;
    const auto alive = page.alive();
    auto run = std::make_shared<ReferenceLogicRun>();
    const int total = static_cast<int>(layers.size());
    auto steps = referenceLogicWriteLayers(page, *service, std::move(layers), run);
    auto shown = inputs::StreamBoolExt::showLineProgress(std::move(steps), context, total,
        referenceLogicMessages().writeToSensor().referenceArea().regions().progress(), kReferenceLogicProgress);
    const auto state = co_await std::move(shown);
    if (!*alive) co_return qor::ComStatus::failure;
    co_return referenceLogicOutcome(*run, state, total);
}

// Writes parameters, then layers, and turns what was accepted into unedited values after each
// pass. Returns true when there is nothing to do, false on a refusal, a time-out or a destroyed
// page. A refused parameter does not keep the layers from being sent.
QCoro::Task<bool> ReferencePageLogic::writeToSensor(ReferencePageNotifier& page, QWidget* context, bool isDirtyOnly) {
    SensorServiceProvider* service = page.environment().service;
    if (!service || !page.information()->supportsReferenceArea()) co_return true;
    const bool dirty = page.isDirty();
    if (!dirty && isDirtyOnly) co_return true;
    QPointer<QWidget> screen(context);
    const auto alive = page.alive();
    // After the early return above, this is true exactly when isDirtyOnly is. A full write of a
    // dirty page therefore still sends everything.
    const bool onlyDirty = dirty && isDirtyOnly;
    // Captured before the first wait: edits made on the page during the transfer do not alter this
    // copy, so the values applied later are the captured ones and not newer input.
    ReferenceAreaEditRecord data = onlyDirty ? page.getDirtyData() : page.record().clone();
    std::vector<qor::ParameterDetail> details = onlyDirty ? getDirtyParameterDetails(page) : getAllParameterDetails(page);
    bool result = true;

    if (screen && !details.empty()) {
        const qor::ComStatus status = co_await writeParameterWithProgress(page, screen, std::move(details));
        if (!*alive) co_return false;
        // Returns before apply, so even parameters accepted earlier in this pass remain edits and
        // will be sent again by the next write. The layers are not attempted.
        if (status == qor::ComStatus::timeout) {
            co_await service->disconnect();
            co_return false;
        }
        if (status != qor::ComStatus::success) result = false;
        // Only what the sensor took becomes the unedited value: a refused parameter keeps its
        // edit and its error mark.
        ReferenceParameterRecord written;
        for (const auto& name : data.keys()) {
            // The error flag comes from the live page, where the stream has just updated it, while
            // the value to keep comes from the captured data.
            const ReferenceParameterEditValue* value = page.record().parameters()[name];
            if (value && !value->isError()) written.insertOrAssign(name, data.parameters()[name]->clone());
        }
        // The record carries no layers, so apply stops after its parameter part and leaves the
        // areas alone.
        if (!written.empty() && screen) apply(page, screen, ReferenceAreaEditRecord({}, written));
    }

    std::vector<qor::ReferenceLayerRecord> layers = data.editLayers();
    if (screen && !layers.empty()) {
        // The list is copied rather than moved, because it is needed below to select the accepted
        // layers and to clear their history.
        const qor::ComStatus status = co_await writeAreaWithProgress(page, screen, layers);
        if (!*alive) co_return false;
        if (status == qor::ComStatus::timeout) {
            co_await service->disconnect();
            co_return false;
        }
        if (status != qor::ComStatus::success) result = false;
        std::vector<qor::ReferenceLayerRecord> written;
        for (const auto& layer : layers) {
            const int id = layer.id();
            // The page may have been resized during the wait, so the id is checked against the
            // current slot count before it is used as an index. Layers marked in error are left
            // out and keep their edit.
            if (id >= 0 && id < page.length() && !page.record().layerSlots()[id].isError()) written.push_back(layer);
        }
        if (!written.empty() && screen) apply(page, screen, ReferenceAreaEditRecord(written, ReferenceParameterRecord()));
    }

    // Undo steps of the layers taken up for this write are dropped here. A time-out returns
    // earlier and leaves the history as it was.
    if (page.historyClient().isBound()) {
        for (const auto& layer : layers) page.historyClient().clear(layer.id());
    }
    co_return result;
}

// Turns the current edit values into the form the sensor is sent. Names without a service
// definition, without an edit value or without a convertible value are skipped, so the result can
// be shorter than the list of names. Unlike referenceLogicDefinition, it does not fall back to the
// model.
std::vector<qor::ParameterDetail> ReferencePageLogic::_getSpecifiedParameterDetails(
    const ReferencePageNotifier& page, const std::vector<std::string>& names) {
    std::vector<qor::ParameterDetail> details;
    SensorServiceProvider* service = page.environment().service;
    if (!service) return details;
    for (const auto& name : names) {
        const auto definition = service->referenceParameterNotifier().getDefinition(name);
        const auto value = page.parameter(EditableObjectType::edit, name);
        if (!definition || !value) continue;
        if (auto detail = definition->getDetail(qor::ParameterValue{static_cast<std::int64_t>(*value)})) {
            details.push_back(qor::ParameterDetail{definition->name, detail->value});
        }
    }
    return details;
}

// Takes its names from the dirty record but its values from the page's edits, so it has to be
// called before the page changes.
std::vector<qor::ParameterDetail> ReferencePageLogic::getDirtyParameterDetails(const ReferencePageNotifier& page) {
    return _getSpecifiedParameterDetails(page, page.getDirtyData().keys());
}

std::vector<qor::ParameterDetail> ReferencePageLogic::getAllParameterDetails(const ReferencePageNotifier& page) {
    return _getSpecifiedParameterDetails(page, page.keys());
}

// Brings a record into the page, either as edits or as values held by the service. Parameters come
// first, then layers, and values that do not fit this sensor are adjusted or replaced while the
// incompatible-data flag is raised.
void ReferencePageLogic::apply(ReferencePageNotifier& page, QWidget*, const ReferenceAreaEditRecord& record) {
    const ReferenceModeEnvironment& environment = page.environment();
    SensorServiceProvider* service = environment.service;
    const SensorModelBase* model = environment.model();
    // Connected and not writing: the record becomes edits. Connected and writing: it goes to the
    // service, as the sensor already holds it. Disconnected: also to the service, unless an import
    // is running, which takes the edit path in either state.
    const bool editPath = (page.isConnected() && !environment.writingToSensor()) || environment.importing();
    // Cleared first so that the flag describes this record alone; the steps below can just raise
    // it.
    page.setHasIncompatibleData(false);

    for (const auto& name : record.keys()) {
        const auto v = record.getParameter(EditableObjectType::edit, name);
        if (!v) continue;
        const auto definition = referenceLogicDefinition(page, name);
        if (!definition) continue;
        int w = *v;
        if (model) {
            for (const auto& item : model->referenceSettings()) {
                // The model's setting is found by comparing its id with the parameter name, and
                // the search stops at the first match. A name without a numeric setting is left
                // unclamped.
                if (!item || item->id.toStdString() != name) continue;
                if (const auto* numeric = dynamic_cast<const inputs::SettingNumericIntModel*>(item.get())) {
                    // With a range of 1 to 100, a value of 150 becomes 100 and raises the flag,
                    // while 80 passes unchanged and does not.
                    w = static_cast<int>(std::clamp<std::int64_t>(*v, numeric->min, numeric->max));
                    if (w != *v) page.setHasIncompatibleData(true);
                }
                break;
            }
        }
        if (editPath) {
            const auto detail = definition->getDetail(qor::ParameterValue{static_cast<std::int64_t>(w)});
            if (!detail) continue;
            // Converts the number to its detail form and back, so the edit holds a value that the
            // parameter's definition can represent. If either conversion gives nothing, the
            // existing edit stays.
            if (const auto back = referenceLogicNumber(definition->getValue(detail->value))) {
                page.updateEditParameter(name, static_cast<int>(*back));
            }
        } else if (service) {
            if (const auto detail = definition->getDetail(qor::ParameterValue{static_cast<std::int64_t>(*v)})) {
                service->referenceParameterNotifier().setDetail(qor::ParameterDetail{name, detail->value});
            }
        }
    }

    if (record.length() == 0) return;
    const int limit = page.information()->areaMaxRange();
    const auto layers = record.editLayers();
    // One layer over the limit is enough to raise the flag, so the scan is skipped when a
    // parameter has already raised it.
    if (!page.hasIncompatibleData()) {
        for (const auto& layer : layers) {
            if (isOverLimit(layer, limit)) {
                page.setHasIncompatibleData(true);
                break;
            }
        }
    }
    if (editPath) {
        // Each layer goes to the slot its id names: a record of dirty layers holds only some of
        // them, and its positions are not slot numbers. A layer of another step count (a sensor
        // of another reach) is none of this sensor's: the slot keeps its own.
        const auto information = page.information();
        // Both ends are inclusive: first step 10 and last step 19 give 10 steps. A last step more
        // than one below the first would give a negative number, hence the lower bound of 0.
        const int steps = std::max(information->areaLastStep() - information->areaFirstStep() + 1, 0);
        for (const auto& layer : layers) {
            const int slot = layer.id();
            if (slot < 0 || slot >= page.length()) continue;
            const bool otherSteps = layer.length() != steps;
            if (otherSteps) page.setHasIncompatibleData(true);
            // A layer that does not fit puts the slot back to its original instead of being cut to
            // size. A fitting one is rebuilt with the slot number as id. Either way
            // updateEditLayer records the change in the history, so it can be undone.
            page.updateEditLayer(slot, otherSteps || isOverLimit(layer, limit)
                                           ? page.layer(EditableObjectType::original, slot)
                                           : qor::ReferenceLayerRecord(slot, layer.ranges()));
        }
        return;
    }
    if (!service) return;
    const int layerCount = std::max(page.information()->_getValue<int>("number_of_layers", 1), 0);
    // The notifier gets a complete list, so slots the record does not mention are filled from the
    // originals. With three layers and a record holding just layer 1, the list is original 0, new
    // 1, original 2. A layer over the limit is treated as not mentioned.
    std::vector<qor::ReferenceLayerRecord> result;
    for (int i = 0; i < layerCount; ++i) {
        qor::ReferenceLayerRecord chosen = page.layer(EditableObjectType::original, i);
        if (i >= page.length()) chosen = qor::ReferenceLayerRecord(0, {});
        const auto match = std::find_if(layers.begin(), layers.end(), [i](const auto& l) { return l.id() == i; });
        if (match != layers.end() && !isOverLimit(*match, limit)) chosen = *match;
        result.push_back(std::move(chosen));
    }
    service->referenceAreaNotifier().update(std::move(result));
}

// Empties each layer at the step count of the current sensor information. While connected the
// empty layers are edits waiting to be written; otherwise they replace the originals too, so no
// difference remains.
void ReferencePageLogic::_setDefaultArea(ReferencePageNotifier& page) {
    const auto info = page.information();
    const int steps = std::max(info->areaLastStep() - info->areaFirstStep() + 1, 0);
    const int layers = std::max(info->_getValue<int>("number_of_layers", 1), 0);
    // Has to come first, because the setters below ignore an index beyond the record's length.
    page.resize(layers, steps);
    for (int i = 0; i < layers; ++i) {
        const auto empty = qor::ReferenceLayerRecord::empty(i, steps);
        if (page.isConnected()) {
            page.updateEditLayer(i, empty);
        } else {
            page.setOriginalAndEdit(i, empty);
            // setOriginalAndEdit does not notify by itself, whereas updateEditLayer in the other
            // branch does.
            page.notify();
        }
    }
}

// Resets the areas first, then the parameters. While connected the parameter defaults become edits
// in the page's record; otherwise the model's defaults are stored in the service's notifier.
void ReferencePageLogic::setDefault(ReferencePageNotifier& page, QWidget*) {
    if (!page.information()->supportsReferenceArea()) return;
    _setDefaultArea(page);
    if (page.isConnected()) {
        page.initializeEditValues();
        return;
    }
    SensorServiceProvider* service = page.environment().service;
    const SensorModelBase* model = page.environment().model();
    // The areas have already been reset at this point; without a service or model just the
    // parameter defaults are left out.
    if (!service || !model) return;
    for (const auto& item : model->referenceSettings()) {
        if (!item) continue;
        const std::string name = item->id.toStdString();
        const auto definition = referenceLogicDefinition(page, name);
        if (!definition) continue;
        // The default is given as a number and has to be converted to the detail form the notifier
        // stores. A parameter whose default cannot be converted keeps its present value.
        if (const auto detail = definition->getDetail(qor::ParameterValue{static_cast<std::int64_t>(item->defaultValue)})) {
            service->referenceParameterNotifier().setDetail(qor::ParameterDetail{name, detail->value});
        }
    }
}

}  // namespace app
