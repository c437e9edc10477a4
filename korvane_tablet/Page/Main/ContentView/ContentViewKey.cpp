#include "Page/Main/ContentView/ContentViewKey.h"

#include "Page/Main/ViewModeExtension.h"

namespace app {

QString ContentViewKey::page(ViewMode mode) {
    // The diagnostic text is "ViewMode.<name>"; the key takes the name.
    return QStringLiteral("contentView.page.") + ViewModeExtension::toString(mode).mid(9);
}

}  // namespace app
