#pragma once

#include "Page/Preference/DatabaseItem.h"

namespace app {

// A preference holding a qint64.
class AppPreferencesInt : public DatabaseItem<qint64> {
public:
    using DatabaseItem::DatabaseItem;

    // Writes the value at once; true when the store took it (the update flag toggles).
    QCoro::Task<bool> setValue(qint64 value) { co_return writeValue(value); }
    // The setter as a function, for dialogs that receive it.
    std::function<QCoro::Task<bool>(qint64)> setter() {
        return [this](qint64 value) { return setValue(value); };
    }
};

}  // namespace app
