#pragma once

#include <QIcon>
#include <QString>

#include <optional>

#include "Page/Main/MenuBar/ShortcutIntent.h"
#include "Page/Main/MenuBar/ShortcutKeySet.h"
#include "Page/Main/MenuBar/ToolOperation.h"

namespace app {

// One row of a menu popup: a plain item, a checkable item (a check mark that leads the
// row in place of the icon) or a divider. An item is enabled exactly when its operation
// exists.
struct CustomPopupMenuItem {
    enum class Kind { plain, checked, divider };

    Kind kind = Kind::plain;
    // The row's objectName ("menuBar.file.open").
    QString key;
    QString label;
    QIcon icon;
    ToolOperation operation;
    // The check state at build time (checkable items).
    bool checked = false;
    std::optional<ShortcutKeySet> shortcut;
    std::optional<ShortcutIntent> intent;

    bool isEnabled() const { return static_cast<bool>(operation); }
};

}  // namespace app
