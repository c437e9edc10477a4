/*
 * Moves parameter values between loaded entries, the model's setting items and the two places that
 * hold them: the page's edit values and the sensor-side parameter notifier. apply() and
 * setDefault() choose the place by the connection state, and apply() first limits each value to
 * its item's range. executePostWriteProcess() carries out what a written parameter asks for
 * afterwards, using the untyped form that postWriteProcessOf() makes from the item's typed
 * process.
 */
#include "Page/Main/ContentView/ParameterMode/ParameterPageLogic.h"

#include <algorithm>
#include <chrono>

#include <QPointer>

#include "Dialog/MessageDialog.h"
#include "Page/Main/ContentView/ParameterMode/IParameterSensorService.h"
#include "Page/Model/SensorModelBase.h"
#include "SettingItem/Model/SettingNumericModel.h"

namespace app {

// Returns null without a model or a matching id. apply() relies on this: clampToItem() then passes
// the value through unchanged.
std::shared_ptr<const inputs::SettingItemModelBase> ParameterPageLogic::findItem(const SensorModelBase* model,
                                                                                 const std::string& name) {
    if (!model) return nullptr;
    const QString id = QString::fromStdString(name);
    for (const auto& container : model->settings().containers()) {
        for (const auto& item : container.items) {
            if (item && item->id == id) return item;
        }
    }
    return nullptr;
}

qor::ParameterValue ParameterPageLogic::defaultValueOf(const inputs::SettingItemModelBase& item) {
    if (const auto* i = dynamic_cast<const inputs::SettingItemModel<inputs::SettingInt>*>(&item)) {
        return qor::ParameterValue{static_cast<std::int64_t>(i->defaultValue)};
    }
    if (const auto* d = dynamic_cast<const inputs::SettingItemModel<double>*>(&item)) {
        return qor::ParameterValue{d->defaultValue};
    }
    if (const auto* s = dynamic_cast<const inputs::SettingItemModel<QString>*>(&item)) {
        return qor::ParameterValue{s->defaultValue.toStdString()};
    }
    // An item of none of the three types above falls back to integer zero.
    return qor::ParameterValue{std::int64_t{0}};
}

// Only integer and text items can carry a process; a real-valued item gives nothing, just like an
// item without one.
std::optional<ParameterPostWriteProcess> ParameterPageLogic::postWriteProcessOf(const inputs::SettingItemModelBase& item) {
    if (const auto* i = dynamic_cast<const inputs::SettingItemModel<inputs::SettingInt>*>(&item)) {
        if (!i->valueWrittenProcess) return std::nullopt;
        const auto& p = *i->valueWrittenProcess;
        // The message function is copied into the lambda, so the returned process does not depend
        // on the item staying alive.
        auto message = p.message;
        return ParameterPostWriteProcess{p.operation, p.waitMilliseconds,
                                         [message](const qor::ParameterValue& v) -> QString {
                                             // A value of another type than the item's gives an
                                             // empty text, which executePostWriteProcess() takes
                                             // as no message.
                                             const auto* n = std::get_if<std::int64_t>(&v);
                                             return (message && n) ? message(*n) : QString();
                                         }};
    }
    if (const auto* s = dynamic_cast<const inputs::SettingItemModel<QString>*>(&item)) {
        if (!s->valueWrittenProcess) return std::nullopt;
        const auto& p = *s->valueWrittenProcess;
        auto message = p.message;
        return ParameterPostWriteProcess{p.operation, p.waitMilliseconds,
                                         [message](const qor::ParameterValue& v) -> QString {
                                             const auto* t = std::get_if<std::string>(&v);
                                             return (message && t) ? message(QString::fromStdString(*t)) : QString();
                                         }};
    }
    return std::nullopt;
}

qor::ParameterValue ParameterPageLogic::clampToItem(const qor::ParameterValue& value,
                                                    const inputs::SettingItemModelBase* item) {
    if (!item) return value;
    if (const auto* i = dynamic_cast<const inputs::SettingNumericModel<inputs::SettingInt>*>(item)) {
        if (const auto* n = std::get_if<std::int64_t>(&value)) {
            // std::clamp requires the lower bound not to exceed the upper, hence the max(). With a
            // range of 10 to 100, 150 becomes 100; with min 5 and max 0 both bounds are 5.
            return qor::ParameterValue{std::clamp<std::int64_t>(*n, i->min, std::max(i->min, i->max))};
        }
        if (const auto* r = std::get_if<double>(&value)) {
            // A real value on an integer item is limited but not rounded: within 10 to 100, 12.5
            // stays 12.5.
            return qor::ParameterValue{std::clamp(*r, double(i->min), double(std::max(i->min, i->max)))};
        }
    }
    if (const auto* d = dynamic_cast<const inputs::SettingNumericModel<double>*>(item)) {
        if (const auto* r = std::get_if<double>(&value)) {
            return qor::ParameterValue{std::clamp(*r, d->min, std::max(d->min, d->max))};
        }
        if (const auto* n = std::get_if<std::int64_t>(&value)) {
            const double clamped = std::clamp(double(*n), d->min, std::max(d->min, d->max));
            // An integer inside a real range is returned as the integer it was, so that apply()
            // does not take a mere change of type for a changed value. With a range of 0.5 to 10,
            // 3 stays the integer 3 and 20 becomes the real 10.
            if (clamped != double(*n)) return qor::ParameterValue{clamped};
        }
    }
    return value;
}

void ParameterPageLogic::apply(ParameterPageNotifier& page, QWidget* context, const ParameterEntries& entries) {
    (void)context;
    const auto& env = page.environment();
    // Cleared once for the whole set; a single limited value then sets it, and later entries do
    // not clear it again.
    page.setHasIncompatibleData(false);
    const SensorModelBase* model = env.model();
    const bool connected = env.service && env.service->isConnected();
    // An import goes to the edit values even without a connection. While all pages are being
    // written to the sensor, or when not connected, the values go to the sensor-side notifier
    // instead.
    const bool toEdit = (connected && !env.writingToSensor()) || env.importing();
    for (const auto& entry : entries) {
        if (!entry.value) continue;
        const auto item = findItem(model, entry.name);
        const qor::ParameterValue value = clampToItem(*entry.value, item.get());
        // Tested before the destination is chosen, so an entry that is skipped further down can
        // still mark the data as incompatible.
        if (!(value == *entry.value)) page.setHasIncompatibleData(true);
        if (toEdit) {
            page.updateEditValue(entry.name, value);
            continue;
        }
        if (!env.service) continue;
        auto& holder = env.service->parameterNotifier();
        const auto definition = holder.getDefinition(entry.name);
        // A name the notifier does not define, or a value its definition cannot turn into text, is
        // skipped without stopping the rest.
        if (!definition) continue;
        const auto text = definition->_getValueStr(value);
        if (!text) continue;
        holder.setDetail(qor::ParameterDetail{definition->name, *text});
    }
}

void ParameterPageLogic::setDefault(ParameterPageNotifier& page, QWidget* context) {
    (void)context;
    const auto& env = page.environment();
    // With a connection the page resets its own edit values and no model is needed. Without one,
    // the model's defaults are written to the notifier as text.
    if (env.service && env.service->isConnected()) {
        page.initializeEditValues();
        return;
    }
    const SensorModelBase* model = env.model();
    if (!model || !env.service) return;
    auto& holder = env.service->parameterNotifier();
    for (const auto& item : model->settings().getSettingItemModels()) {
        if (!item) continue;
        const auto definition = holder.getDefinition(item->id.toStdString());
        if (!definition) continue;
        const auto text = definition->_getValueStr(defaultValueOf(*item));
        if (!text) continue;
        holder.setDetail(qor::ParameterDetail{definition->name, *text});
    }
}

// The value and the process are taken by value because they are used after suspensions; the
// service is a reference and has to stay alive until the task ends.
QCoro::Task<bool> ParameterPageLogic::executePostWriteProcess(qor::ParameterValue value,
                                                              ParameterPostWriteProcess process,
                                                              IParameterSensorService& service, QWidget* context) {
    QPointer<QWidget> screen(context);
    const std::chrono::milliseconds wait(process.waitMilliseconds);
    bool ok = true;
    bool reconnectStep = false;
    switch (process.operation) {
    case inputs::PostWriteOperation::rebootAndReconnect:
        // The result of the reboot is not used. Success is judged below by whether the sensor is
        // connected again.
        co_await service.requestReboot(screen, true, wait);
        reconnectStep = true;
        break;
    case inputs::PostWriteOperation::reconnect:
        co_await service.reconnect(wait);
        reconnectStep = true;
        break;
    case inputs::PostWriteOperation::none:
        break;
    }
    if (reconnectStep) {
        // After a reconnection, success needs three steps in order: a connection, the information
        // loaded and protection mode left. The first one that fails skips the rest and leaves the
        // result false.
        ok = false;
        if (service.isConnected() && co_await service.loadInformation()) {
            ok = co_await service.changeProtectionMode(false);
        }
    }
    // The message does not depend on the result, so it also appears after a failed reconnection,
    // provided the screen is still there. The task ends only after the dialog's task has finished.
    const QString text = process.message ? process.message(value) : QString();
    if (!text.isEmpty() && screen) {
        const QStringList lines(text);
        co_await inputs::MessageDialog(screen).showNotification(lines);
    }
    co_return ok;
}

}  // namespace app
