#pragma once

namespace app {

// What a keyboard shortcut asks for; each has at most one action in a menu model.
enum class ShortcutIntent {
    open, import, save, saveAs,
    undo, redo, copy, cut, paste, remove, reset,
    displayDistance, displayIntensity, showTable,
    connect, disconnect, information, readAll, writeAll,
};

}  // namespace app
