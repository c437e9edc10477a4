#pragma once

#include <map>
#include <utility>
#include <vector>

#include "Page/Main/MenuBar/CommToolOperations.h"
#include "Page/Main/MenuBar/CustomPopupMenuItem.h"
#include "Page/Main/MenuBar/EditToolOperations.h"
#include "Page/Main/MenuBar/FileToolOperations.h"
#include "Page/Main/MenuBar/HelpToolOperations.h"
#include "Page/Main/MenuBar/ViewToolOperations.h"

namespace app {

// The menus and shortcuts for one state: built from scratch from the five operation
// objects whenever a watched value changes. A shortcut's key set stays mapped to its
// intent when the operation is absent; the intent then has no action.
class MenuBarModel {
public:
    explicit MenuBarModel(const ToolOperationContext& context);

    const FileToolOperations& fileOperations() const { return _fileOperations; }
    const EditToolOperations& editOperations() const { return _editOperations; }
    const CommToolOperations& commOperations() const { return _commOperations; }
    const ViewToolOperations& viewOperations() const { return _viewOperations; }
    const HelpToolOperations& helpOperations() const { return _helpOperations; }

    const std::vector<std::pair<ShortcutKeySet, ShortcutIntent>>& shortcutEntries() const { return _shortcutEntries; }
    const std::map<ShortcutKeySet, ShortcutIntent>& shortcutMap() const { return _shortcutMap; }
    const std::vector<std::pair<ShortcutIntent, ToolOperation>>& actionEntries() const { return _actionEntries; }
    const std::map<ShortcutIntent, ToolOperation>& actionMap() const { return _actionMap; }

    const std::vector<CustomPopupMenuItem>& fileMenuItems() const { return _fileMenuItems; }
    const std::vector<CustomPopupMenuItem>& editMenuItems() const { return _editMenuItems; }
    const std::vector<CustomPopupMenuItem>& commMenuItems() const { return _commMenuItems; }
    const std::vector<CustomPopupMenuItem>& viewMenuItems() const { return _viewMenuItems; }
    const std::vector<CustomPopupMenuItem>& helpMenuItems() const { return _helpMenuItems; }

    // The action of the shortcut whose key set equals `held` exactly; empty when no
    // shortcut has that set or its operation is absent.
    ToolOperation actionFor(const ShortcutKeySet& held) const;
    // Every item of the five menus, in strip order.
    std::vector<const CustomPopupMenuItem*> allItems() const;

private:
    void setFileMenuProp();
    void setEditMenuProp();
    void setCommMenuProp();
    void setViewMenuProp();
    void setHelpMenuProp();
    void addShortcutActions(const std::vector<CustomPopupMenuItem>& items);

    ToolOperationState _state;
    FileToolOperations _fileOperations;
    EditToolOperations _editOperations;
    CommToolOperations _commOperations;
    ViewToolOperations _viewOperations;
    HelpToolOperations _helpOperations;

    std::vector<std::pair<ShortcutKeySet, ShortcutIntent>> _shortcutEntries;
    std::map<ShortcutKeySet, ShortcutIntent> _shortcutMap;
    std::vector<std::pair<ShortcutIntent, ToolOperation>> _actionEntries;
    std::map<ShortcutIntent, ToolOperation> _actionMap;

    std::vector<CustomPopupMenuItem> _fileMenuItems, _editMenuItems, _commMenuItems, _viewMenuItems, _helpMenuItems;
};

}  // namespace app
