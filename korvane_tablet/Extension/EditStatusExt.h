#pragma once

#include <QColor>

#include "Extension/ThemeColorScheme.h"
#include "Page/Main/ContentView/Editable/EditStatus.h"

namespace app {

// The colour of an item's edit status: edited the secondary colour, normal transparent, error
// the error colour.
class EditStatusExt {
public:
    static QColor color(EditStatus status, const ThemeColorScheme& scheme = ThemeColorScheme{});
};

}  // namespace app
