#pragma once

#include <QString>

#include <optional>

#include "Page/Main/MenuBar/ShortcutKeySet.h"

namespace app {

// Shared pieces of the menu item rows.
class CustomPopupMenuFunc {
public:
    // The shortcut label of a key set: "Ctrl", "Alt", "Shift" when held (in that
    // order), then every other key in set order (its printable character in upper case,
    // otherwise its name without "Key", "Arrow" and blanks), joined by "+"; "" without
    // a key set.
    static QString generateKeyLabel(const std::optional<ShortcutKeySet>& keySet);
};

}  // namespace app
