/*
 * Keeps the editable parameter values of the page in step with a sensor, from building the records
 * out of a model's setting items to reading and writing them over the connection. Edits, published
 * originals and error flags all land in one ordered map of records, and changes to it end in a
 * notification that a hold can merge into a single one. A write turns records into text, sends
 * them one by one through an asynchronous generator, then hands the accepted values back through
 * the page logic. Coroutines copy the shared alive flag first and test it after an await before
 * touching the object again.
 */
#include "Page/Main/ContentView/ParameterMode/ParameterPageNotifier.h"

#include <algorithm>
#include <set>

#include <QCoro/QCoroAsyncGenerator>
#include <QPointer>

#include "Dialog/Extension/StreamBoolExt.h"
#include "Page/Main/ContentView/ParameterMode/IParameterSensorService.h"
#include "Page/Main/ContentView/ParameterMode/ParameterPageLogic.h"
#include "i18n/LocaleSettings.h"

namespace app {

ParameterPageNotifier::ParameterPageNotifier(ParameterModeEnvironment environment)
    : _environment(std::move(environment)) {}

// --- content ---------------------------------------------------------------------

void ParameterPageNotifier::setParamModels(
    const std::vector<std::shared_ptr<const inputs::SettingItemModelBase>>& models) {
    // Null models are dropped and the rest sorted before any record is built. The sort is stable
    // and descending: orders 5, 9, 5 become 9, then the two 5s as they came in. Existing records
    // are discarded with their edits and error flags. If two models share an id, the later one in
    // sorted order supplies the record.
    std::vector<std::shared_ptr<const inputs::SettingItemModelBase>> sorted;
    for (const auto& model : models) {
        if (model) sorted.push_back(model);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->order > b->order; });
    _records.clear();
    for (const auto& model : sorted) {
        _records.insertOrAssign(model->id.toStdString(),
                                ParameterRecord(ParameterPageLogic::defaultValueOf(*model), model->order,
                                                ParameterPageLogic::postWriteProcessOf(*model)));
    }
    notify();
}

void ParameterPageNotifier::clearParams() {
    _records.clear();
    notify();
}

void ParameterPageNotifier::initializeEditValues() {
    for (const auto& name : _records.keys()) {
        ParameterRecord* r = _records.find(name);
        r->setDefault();
    }
    notify();
}

// Takes each edit value back to the original. A record that has no original yet is given an empty
// edit value, not its default.
void ParameterPageNotifier::discardEditValue() {
    for (const auto& name : _records.keys()) {
        ParameterRecord* r = _records.find(name);
        r->setEdit(r->original());
    }
    notify();
}

// An unknown name is ignored without a notification, and so it is in the other setters that take a
// name. An empty optional is passed on as the new edit value.
void ParameterPageNotifier::updateEditValue(const std::string& name, std::optional<qor::ParameterValue> value) {
    ParameterRecord* r = _records.find(name);
    if (!r) return;
    r->setEdit(std::move(value));
    notify();
}

void ParameterPageNotifier::setParameter(const qor::ParameterEntry<qor::ParameterValue>& entry, bool alsoEdit) {
    ParameterRecord* r = _records.find(entry.name);
    if (!r) return;
    // The edit value is replaced only on request, so a value published by the sensor side does not
    // overwrite what the user is typing.
    r->setOriginal(entry.value);
    if (alsoEdit) r->setEdit(entry.value);
    notify();
}

// An empty definition list removes all records. As no notification follows, listeners see the
// shorter list only with the next change that notifies.
void ParameterPageNotifier::setValidParamList(const std::vector<qor::ParameterDefinition>& definitions) {
    std::set<std::string> valid;
    for (const auto& d : definitions) valid.insert(d.name);
    for (const auto& name : _records.keys()) {
        if (!valid.count(name)) _records.erase(name);
    }
}

void ParameterPageNotifier::setError(const std::string& name) {
    ParameterRecord* r = _records.find(name);
    if (!r) return;
    r->setIsError(true);
    notify();
}

void ParameterPageNotifier::initializeWithDefault(const std::string& name) {
    ParameterRecord* r = _records.find(name);
    if (!r) return;
    r->initialize(r->defaultValue());
    notify();
}

void ParameterPageNotifier::unsetError(const std::string& name) {
    ParameterRecord* r = _records.find(name);
    if (!r) return;
    r->setIsError(false);
    notify();
}

void ParameterPageNotifier::resetAllError() {
    for (const auto& name : _records.keys()) _records.find(name)->setIsError(false);
    notify();
}

// --- queries -----------------------------------------------------------------------

bool ParameterPageNotifier::isDefault() const {
    // With no records this is true, while the three queries below are false, so an empty page
    // counts as default and unedited.
    return std::all_of(_records.begin(), _records.end(), [](const auto& e) { return e.second.isDefault(); });
}

bool ParameterPageNotifier::isEdited() const {
    return std::any_of(_records.begin(), _records.end(), [](const auto& e) { return e.second.isEdited(); });
}

bool ParameterPageNotifier::isDirty() const {
    return std::any_of(_records.begin(), _records.end(), [](const auto& e) { return e.second.isDirty(); });
}

bool ParameterPageNotifier::isError() const {
    return std::any_of(_records.begin(), _records.end(), [](const auto& e) { return e.second.isError(); });
}

// Entries come out in record order and carry the edit value, not the original. A record without an
// edit value still yields an entry, with an empty value.
ParameterEntries ParameterPageNotifier::collect(const std::function<bool(const ParameterRecord&)>& keep) const {
    ParameterEntries entries;
    for (const auto& [name, r] : _records) {
        if (keep(r)) entries.push_back({name, r.edit()});
    }
    return entries;
}

ParameterEntries ParameterPageNotifier::getAllData() const {
    return collect([](const ParameterRecord&) { return true; });
}

ParameterEntries ParameterPageNotifier::getDirtyData() const {
    return collect([](const ParameterRecord& r) { return r.isDirty(); });
}

ParameterEntries ParameterPageNotifier::getNotErrorData() const {
    return collect([](const ParameterRecord& r) { return !r.isError(); });
}

// An empty result has two meanings: no record of that name, or a record without an edit value.
// editStatus is empty only for the first.
std::optional<qor::ParameterValue> ParameterPageNotifier::editValue(const std::string& name) const {
    const ParameterRecord* r = _records.find(name);
    if (!r) return std::nullopt;
    return r->edit();
}

std::optional<EditStatus> ParameterPageNotifier::editStatus(const std::string& name) const {
    const ParameterRecord* r = _records.find(name);
    if (!r) return std::nullopt;
    return r->editStatus();
}

QString ParameterPageNotifier::getPageName() const {
    return LocaleSettings::instance().currentTranslations().message().settings().sensorParameter();
}

// --- sensor and files -----------------------------------------------------------------

QCoro::Task<bool> ParameterPageNotifier::readFromSensor(QWidget* context) {
    IParameterSensorService* service = _environment.service;
    if (!service) co_return false;
    const auto alive = _alive;
    bool timedOut = false;
    // Named before the await: a temporary callable inside the awaited
    // expression is not safe with this compiler's coroutines.
    std::function<void(const qor::CRResult&)> onResult = [this, alive, &timedOut](const qor::CRResult& result) {
        // The callback may run after the page is gone, so the flag is tested before any member is
        // used. A time-out says nothing about the single parameter and therefore leaves its error
        // flag alone.
        if (!*alive) return;
        if (result.isTimeout) {
            timedOut = true;
        } else if (result.isFailed) {
            setError(result.name);
        } else {
            unsetError(result.name);
        }
    };
    const bool ok = co_await service->readParameters(context, std::move(onResult));
    if (!*alive) co_return false;
    if (!timedOut) co_return ok;
    // Only a time-out gets here. The reading state is reported as ended before the disconnect is
    // awaited, since the page may no longer exist afterwards.
    _environment.readingFromSensor(false);
    co_await service->disconnect();
    co_return false;
}

namespace {

// Writes the details one after another; one result per parameter written. A
// time-out ends the sequence without a result for that parameter and sets
// `timedOut`; a failed parameter ends it when the sensor is gone afterwards.
QCoro::AsyncGenerator<bool> parameterPageWriteSteps(ParameterPageNotifier& page, IParameterSensorService& service,
                                                    std::vector<qor::ParameterDetail> details,
                                                    QPointer<QWidget> screen, std::shared_ptr<bool> alive,
                                                    bool& timedOut, std::set<std::string>& written) {
    for (const auto& detail : details) {
        const qor::ComStatus status = co_await service.writeParameter(detail);
        // The page reference may dangle once the await returns, so the flag is checked before the
        // page is used again.
        if (!*alive) co_return;
        if (status == qor::ComStatus::timeout) {
            timedOut = true;
            co_return;
        }
        bool result = status == qor::ComStatus::success;
        // Recorded before the follow-up runs: a value the sensor took counts as written even if
        // the reboot or reconnection after it fails and the yielded result is false.
        if (result) written.insert(detail.name);
        // Once the screen is gone, neither the error flag nor the follow-up is handled, and the
        // bare write result is yielded.
        if (screen) result = co_await page.notifyResultOfWriting(detail.name, result, screen);
        if (!*alive) co_return;
        co_yield result;
        // A failure alone does not stop the sequence. If the second of three parameters is refused
        // while the sensor stays connected, the third is still sent.
        if (!result && !service.isConnected()) co_return;
    }
}

}  // namespace

QCoro::Task<bool> ParameterPageNotifier::writeToSensor(QWidget* context, bool isDirtyOnly) {
    // Nothing to write counts as success, even without a service.
    if (isDirtyOnly && !isDirty()) co_return true;
    IParameterSensorService* service = _environment.service;
    if (!service) co_return false;
    const auto alive = _alive;
    QPointer<QWidget> screen(context);

    const ParameterEntries entries = isDirtyOnly ? getDirtyData() : getAllData();
    std::vector<qor::ParameterDetail> details;
    for (const auto& entry : entries) {
        const auto definition = service->parameterNotifier().getDefinition(entry.name);
        // Entries without a definition or without a text form are not sent. They count neither in
        // the total nor as sent, which matters when the values are applied below.
        if (!definition) continue;
        auto text = definition->_getValueStr(entry.value);
        if (!text) continue;
        details.push_back({definition->name, std::move(*text)});
    }
    if (!screen) co_return false;

    bool timedOut = false;
    std::set<std::string> written;
    const auto& texts = LocaleSettings::instance().currentTranslations().message().writeToSensor();
    // The total and the sent names must be taken before the details are moved into the generator.
    // The generator also holds references to timedOut and written, which live in this coroutine's
    // frame while it is awaited.
    const int total = static_cast<int>(details.size());
    std::set<std::string> sent;
    for (const auto& d : details) sent.insert(d.name);
    const QString title = texts.sensorSettings().progress();
    const inputs::LineProgressOptions options{.perIncrement = 1, .visibleCancel = false};
    auto steps = parameterPageWriteSteps(*this, *service, std::move(details), screen, alive, timedOut, written);
    const auto state = co_await inputs::StreamBoolExt::showLineProgress(std::move(steps), screen, total, title, options);
    if (!*alive) co_return false;
    if (timedOut) {
        // The sensor stopped answering: what was not confirmed stays edited.
        co_await service->disconnect();
        co_return false;
    }
    // The count catches a sequence that ended early: if the sensor drops out at the second of
    // three parameters, two results arrive against a total of three, and the write is reported as
    // failed.
    const bool result = state.completedAll() && state.received == total;
    if (service->isConnected()) {
        co_await service->loadInformation();
        if (!*alive) co_return false;
    }
    if (screen) {
        // Only values the sensor took (or that were not to be written) become
        // the page's values; one the write never reached stays edited.
        ParameterEntries applied;
        // Runs after partial failures too. With A, B and C sent, A taken, B refused and C never
        // reached, A is applied, B is left out by its error flag and C because it is sent but not
        // written. An unsent D without an error is applied as well.
        for (auto& entry : getNotErrorData()) {
            if (!sent.count(entry.name) || written.count(entry.name)) applied.push_back(std::move(entry));
        }
        ParameterPageLogic::apply(*this, screen, applied);
    }
    co_return result;
}

QCoro::Task<bool> ParameterPageNotifier::notifyResultOfWriting(std::string name, bool success, QWidget* context) {
    ParameterRecord* r = _records.find(name);
    // Without a record there is nothing to mark or run, so the write's own result is passed
    // through.
    if (!r) co_return success;
    r->setIsError(!success);
    notify();
    // A value the sensor did not take neither reboots it nor announces itself.
    if (!success) co_return false;
    if (!r->postWriteProcess() || !_environment.service) co_return true;
    // Process and value are copied out of the record because the map may be rebuilt while the
    // follow-up is awaited, leaving the record pointer invalid. Without an edit value the default
    // is used.
    const auto process = *r->postWriteProcess();
    const qor::ParameterValue value = r->edit().value_or(r->defaultValue());
    co_return co_await ParameterPageLogic::executePostWriteProcess(value, process, *_environment.service, context);
}

void ParameterPageNotifier::apply(QWidget* context, const ParameterEntries& entries) {
    // Setting many records would notify for each one. The hold absorbs these calls and a single
    // notification follows, if there was any.
    withOneNotification([&] { ParameterPageLogic::apply(*this, context, entries); });
}

void ParameterPageNotifier::setDefault(QWidget* context) {
    withOneNotification([&] { ParameterPageLogic::setDefault(*this, context); });
}

}  // namespace app
