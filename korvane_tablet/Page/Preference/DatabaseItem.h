#pragma once

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>

#include "Common/ObservableValue.h"
#include "Page/Preference/PreferenceFile.h"

namespace app {

// One preference: its key, its default and an update flag that toggles after every
// successful write. The value itself is never kept here: every read goes to the store.
// An item may also refuse stored values of its type that it can never hold (an IP
// address that is not one); those read as the default too.
template <class T>
class DatabaseItem {
public:
    using Accepts = std::function<bool(const T&)>;

    DatabaseItem(PreferenceFile& store, QString key, T defaultValue, Accepts accepts = {})
        : _store(store)
        , _key(std::move(key))
        , _defaultValue(std::move(defaultValue))
        , _accepts(std::move(accepts))
        , _updateFlag(false) {}
    DatabaseItem(const DatabaseItem&) = delete;
    DatabaseItem& operator=(const DatabaseItem&) = delete;

    const QString& key() const { return _key; }
    const T& defaultValue() const { return _defaultValue; }

    // The stored value; the default when none is stored, the stored one is of another type
    // or the item refuses it.
    QCoro::Task<T> getValue() const { co_return readValue(); }
    T readValue() const {
        const QVariant stored = _store.read(_key);
        if (!stored.isValid() || stored.metaType() != QMetaType::fromType<T>()) return _defaultValue;
        T value = stored.value<T>();
        if (_accepts && !_accepts(value)) return _defaultValue;
        return value;
    }
    // The getter as a function, for dialogs that receive it.
    std::function<QCoro::Task<T>()> getter() const {
        return [this]() { return getValue(); };
    }

    qor::ObservableValue<bool>& updateFlag() { return _updateFlag; }
    const qor::ObservableValue<bool>& updateFlag() const { return _updateFlag; }
    void initializeUpdateFlag(bool value) { _updateFlag.set(value); }

protected:
    bool writeValue(const T& value) {
        if (!_store.write(_key, QVariant::fromValue(value))) return false;
        _updateFlag.set(!_updateFlag.value());
        return true;
    }

private:
    PreferenceFile& _store;
    QString _key;
    T _defaultValue;
    Accepts _accepts;
    qor::ObservableValue<bool> _updateFlag;
};

}  // namespace app
