#pragma once

#include "Page/Preference/DatabaseItem.h"

namespace app {

// A preference holding a bool.
class AppPreferencesBool : public DatabaseItem<bool> {
public:
    using DatabaseItem::DatabaseItem;

    // Writes the value at once; true when the store took it (the update flag toggles).
    QCoro::Task<bool> setValue(bool value) { co_return writeValue(value); }
    // The setter as a function, for dialogs that receive it.
    std::function<QCoro::Task<bool>(bool)> setter() {
        return [this](bool value) { return setValue(value); };
    }
};

}  // namespace app
