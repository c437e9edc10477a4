#pragma once

#include "Page/Preference/DatabaseItem.h"

namespace app {

// A preference holding a QString.
class AppPreferencesString : public DatabaseItem<QString> {
public:
    using DatabaseItem::DatabaseItem;

    // Writes the value at once; true when the store took it (the update flag toggles).
    QCoro::Task<bool> setValue(QString value) { co_return writeValue(value); }
    // The setter as a function, for dialogs that receive it.
    std::function<QCoro::Task<bool>(QString)> setter() {
        return [this](QString value) { return setValue(value); };
    }
};

}  // namespace app
