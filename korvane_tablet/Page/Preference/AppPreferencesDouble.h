#pragma once

#include "Page/Preference/DatabaseItem.h"

namespace app {

// A preference holding a double.
class AppPreferencesDouble : public DatabaseItem<double> {
public:
    using DatabaseItem::DatabaseItem;

    // Writes the value at once; true when the store took it (the update flag toggles).
    QCoro::Task<bool> setValue(double value) { co_return writeValue(value); }
    // The setter as a function, for dialogs that receive it.
    std::function<QCoro::Task<bool>(double)> setter() {
        return [this](double value) { return setValue(value); };
    }
};

}  // namespace app
