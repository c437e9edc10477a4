#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "Common/Signal.h"
#include "Page/Main/ContentView/Editable/IEditorPageNotifier.h"
#include "Page/Main/ContentView/ParameterMode/NotificationHold.h"
#include "Page/Main/ContentView/ParameterMode/ParameterModeEnvironment.h"
#include "Page/Main/ContentView/ParameterMode/ParameterRecord.h"
#include "SettingItem/Model/SettingItemModelBase.h"
#include "VntLib/Data/OrderedMap.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"
#include "VntLib/Data/Parameter/ParameterEntry.h"

namespace app {

using ParameterEntries = std::vector<qor::ParameterEntry<qor::ParameterValue>>;

// The page state of the sensor-parameter mode: one record per parameter of the
// selected model's setting groups, in display order (highest order number
// first, the model's order among equals). Created once by the root page.
//
// The root page's listeners feed it: setParamModels when the model changes
// (clearParams without one), setValidParamList when the sensor-side holder gets
// new definitions (those with user access), setParameter(entry, editDiscardFlag)
// for every value the holder publishes, resetAllError when the connection drops.
class ParameterPageNotifier : public IEditorPageNotifier<ParameterEntries> {
public:
    explicit ParameterPageNotifier(ParameterModeEnvironment environment);

    const ParameterModeEnvironment& environment() const { return _environment; }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) { return _changed.listen(std::move(listener)); }

    // --- content -------------------------------------------------------------
    void setParamModels(const std::vector<std::shared_ptr<const inputs::SettingItemModelBase>>& models);
    void clearParams();
    // Every record, to be put back whole by restore; restore notifies.
    const qor::OrderedMap<ParameterRecord>& records() const { return _records; }
    void restore(qor::OrderedMap<ParameterRecord> records) {
        _records = std::move(records);
        notify();
    }
    void initializeEditValues();
    void discardEditValue();
    void updateEditValue(const std::string& name, std::optional<qor::ParameterValue> value);
    void setParameter(const qor::ParameterEntry<qor::ParameterValue>& entry, bool alsoEdit = false);
    // Drops every parameter not named by a definition; nobody is notified.
    void setValidParamList(const std::vector<qor::ParameterDefinition>& definitions);
    void setError(const std::string& name);
    // The parameter's edited and unedited value become its default (nothing without a record).
    void initializeWithDefault(const std::string& name);
    void unsetError(const std::string& name);
    void resetAllError();

    // --- queries ---------------------------------------------------------------
    bool isDefault() const;
    bool isEdited() const override;
    bool isDirty() const override;
    bool isError() const override;
    ParameterEntries getAllData() const;
    ParameterEntries getDirtyData() const;
    ParameterEntries getNotErrorData() const;
    std::vector<std::string> paramNameList() const { return _records.keys(); }
    std::vector<std::string> keys() const { return _records.keys(); }
    std::optional<qor::ParameterValue> editValue(const std::string& name) const;
    std::optional<EditStatus> editStatus(const std::string& name) const;
    const ParameterRecord* record(const std::string& name) const { return _records.find(name); }
    QString getPageName() const override;

    // --- sensor and files ----------------------------------------------------------
    QCoro::Task<bool> readFromSensor(QWidget* context) override;
    using IEditorPageNotifierBase::writeToSensor;
    QCoro::Task<bool> writeToSensor(QWidget* context, bool isDirtyOnly) override;
    // Marks the parameter by the write's result and runs what follows its write;
    // false when that failed (or the write did).
    QCoro::Task<bool> notifyResultOfWriting(std::string name, bool success, QWidget* context);
    void apply(QWidget* context, const ParameterEntries& entries) override;
    void setDefault(QWidget* context) override;

private:
    ParameterEntries collect(const std::function<bool(const ParameterRecord&)>& keep) const;
    void notify() const {
        if (!_hold.absorbs()) _changed.notify();
    }
    // Runs a change of many values, then notifies once when any notification was held.
    template <class Change>
    void withOneNotification(Change&& change) {
        if (_hold.run(change)) notify();
    }

    ParameterModeEnvironment _environment;
    qor::OrderedMap<ParameterRecord> _records;
    qor::Signal<> _changed;
    mutable NotificationHold _hold;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

public:
    ~ParameterPageNotifier() override { *_alive = false; }
};

}  // namespace app
