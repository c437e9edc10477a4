/*
 * Turns one snapshot of the state into five item lists and the two lookups behind the keyboard
 * shortcuts. The operation objects supply the functions and check marks, and the setter methods
 * pair them with translated labels, icons and key sets. addShortcutActions then collects key sets
 * and operations under their intents, and the constructor folds those entries into maps. actionFor
 * goes through both maps, from held keys to intent and from intent to operation. The entries must
 * be complete before the maps are filled, so the order of calls in the constructor matters.
 */
#include "Page/Main/MenuBar/MenuBarModel.h"

#include "Page/Main/Icons/MaterialIcon.h"
#include "app/Translations.h"

namespace app {

namespace MenuBarModelDetail {

// The kind stays at the default of CustomPopupMenuItem. Shortcut and intent belong together: an
// item given neither, such as reboot, can be chosen from its menu but adds nothing to the shortcut
// tables.
CustomPopupMenuItem plain(QString key, QString label, QIcon icon, ToolOperation operation,
                          std::optional<ShortcutKeySet> shortcut = std::nullopt,
                          std::optional<ShortcutIntent> intent = std::nullopt) {
    CustomPopupMenuItem item;
    item.key = std::move(key);
    item.label = std::move(label);
    item.icon = std::move(icon);
    item.operation = std::move(operation);
    item.shortcut = std::move(shortcut);
    item.intent = intent;
    return item;
}

// Goes through plain and then changes the kind. The icon is left empty because the strip draws a
// check mark or a blank one in its place, according to the checked value.
CustomPopupMenuItem checkedItem(QString key, QString label, bool checked, ToolOperation operation,
                                ShortcutKeySet shortcut, ShortcutIntent intent) {
    CustomPopupMenuItem item = plain(std::move(key), std::move(label), QIcon(), std::move(operation),
                                     std::move(shortcut), intent);
    item.kind = CustomPopupMenuItem::Kind::checked;
    item.checked = checked;
    return item;
}

// Carries no key, label or operation, so code that walks the items has to test the kind first, as
// addShortcutActions and allItems do.
CustomPopupMenuItem divider() {
    CustomPopupMenuItem item;
    item.kind = CustomPopupMenuItem::Kind::divider;
    return item;
}

// Modifiers are written as key codes, not as Qt::KeyboardModifier flags, because a key set lists
// the keys held down: Ctrl+S is Key_Control together with Key_S.
constexpr int kCtrl = Qt::Key_Control;
constexpr int kAlt = Qt::Key_Alt;
constexpr int kShift = Qt::Key_Shift;

}  // namespace MenuBarModelDetail

// Members are initialised in the order the class declares them, so _state has to stay declared
// ahead of the operation objects that receive it. The state is read once here, which hands the
// same snapshot to the four objects that take it.
MenuBarModel::MenuBarModel(const ToolOperationContext& context)
    : _state(context.read()),
      _fileOperations(context, _state),
      _editOperations(context, _state),
      _commOperations(context, _state),
      _viewOperations(context, _state),
      _helpOperations(context) {
    setFileMenuProp();
    setEditMenuProp();
    setCommMenuProp();
    setViewMenuProp();
    setHelpMenuProp();
    // Assignment lets a later entry replace an earlier one with the same key set, so a set used
    // twice would go to the menu set up last.
    for (const auto& [keys, intent] : _shortcutEntries) _shortcutMap[keys] = intent;
    for (const auto& [intent, action] : _actionEntries) _actionMap[intent] = action;
}

// Clears its own item list but not the shared entry lists, which addShortcutActions appends to.
// Run again on the same model, it would enter its shortcuts twice. The other four setters follow
// the same pattern.
void MenuBarModel::setFileMenuProp() {
    using namespace MenuBarModelDetail;
    const auto& texts = Translations::current().common().menuBar().file();
    const FileToolOperations::Functions& f = _fileOperations.functions();
    _fileMenuItems.clear();
    // Has no key set and no intent, so it gets no entry in the shortcut tables.
    _fileMenuItems.push_back(plain(QStringLiteral("menuBar.file.createNew"), texts.createNew(),
                                   MaterialIcon::icon(MaterialIcon::noteAdd), f.createNew));
    _fileMenuItems.push_back(plain(QStringLiteral("menuBar.file.open"), texts.open().title(),
                                   MaterialIcon::icon(MaterialIcon::folderOpen), f.open, ShortcutKeySet{kCtrl, Qt::Key_O},
                                   ShortcutIntent::open));
    // Differs from the keys of open by Shift alone. The lookup compares whole key sets, so
    // Ctrl+Shift+O finds this item and Ctrl+O does not.
    _fileMenuItems.push_back(plain(QStringLiteral("menuBar.file.import"), texts.import().title(),
                                   MaterialIcon::icon(MaterialIcon::login), f.import,
                                   ShortcutKeySet{kCtrl, kShift, Qt::Key_O}, ShortcutIntent::import));
    _fileMenuItems.push_back(plain(QStringLiteral("menuBar.file.save"), texts.save(),
                                   MaterialIcon::icon(MaterialIcon::save), f.save, ShortcutKeySet{kCtrl, Qt::Key_S},
                                   ShortcutIntent::save));
    _fileMenuItems.push_back(plain(QStringLiteral("menuBar.file.saveAs"), texts.saveAs(),
                                   MaterialIcon::icon(MaterialIcon::saveAs), f.saveAs,
                                   ShortcutKeySet{kCtrl, kShift, Qt::Key_S}, ShortcutIntent::saveAs));
    // Has to follow the last push_back, since it walks the list as it stands.
    addShortcutActions(_fileMenuItems);
}

void MenuBarModel::setEditMenuProp() {
    using namespace MenuBarModelDetail;
    const auto& texts = Translations::current().common().menuBar().edit();
    const EditToolOperations::Functions& f = _editOperations.functions();
    auto& items = _editMenuItems;
    items.clear();
    items.push_back(plain(QStringLiteral("menuBar.edit.undo"), texts.undo(), MaterialIcon::icon(MaterialIcon::undo),
                          f.undo, ShortcutKeySet{kCtrl, Qt::Key_Z}, ShortcutIntent::undo));
    items.push_back(plain(QStringLiteral("menuBar.edit.redo"), texts.redo(), MaterialIcon::icon(MaterialIcon::redo),
                          f.redo, ShortcutKeySet{kCtrl, Qt::Key_Y}, ShortcutIntent::redo));
    items.push_back(divider());
    items.push_back(plain(QStringLiteral("menuBar.edit.copy"), texts.copy(),
                          MaterialIcon::icon(MaterialIcon::contentCopy), f.copy, ShortcutKeySet{kCtrl, Qt::Key_C},
                          ShortcutIntent::copy));
    items.push_back(plain(QStringLiteral("menuBar.edit.cut"), texts.cut(), MaterialIcon::icon(MaterialIcon::contentCut),
                          f.cut, ShortcutKeySet{kCtrl, Qt::Key_X}, ShortcutIntent::cut));
    items.push_back(plain(QStringLiteral("menuBar.edit.paste"), texts.paste(),
                          MaterialIcon::icon(MaterialIcon::contentPaste), f.paste, ShortcutKeySet{kCtrl, Qt::Key_V},
                          ShortcutIntent::paste));
    // The shortcut is Ctrl+D, not the Delete key. D also serves Ctrl+Shift+D for disconnect and
    // Alt+D for the distance view; the differing modifiers keep them separate map keys.
    items.push_back(plain(QStringLiteral("menuBar.edit.delete"), texts.delete_(),
                          MaterialIcon::icon(MaterialIcon::deleteGlyph), f.remove, ShortcutKeySet{kCtrl, Qt::Key_D},
                          ShortcutIntent::remove));
    items.push_back(plain(QStringLiteral("menuBar.edit.reset"), texts.reset(), MaterialIcon::icon(MaterialIcon::replay),
                          f.reset, ShortcutKeySet{kAlt, Qt::Key_Left}, ShortcutIntent::reset));
    items.push_back(plain(QStringLiteral("menuBar.edit.areaRotate"), texts.areaRotate(),
                          MaterialIcon::icon(MaterialIcon::rotateRight), f.areaRotate));
    addShortcutActions(items);
}

void MenuBarModel::setCommMenuProp() {
    using namespace MenuBarModelDetail;
    const auto& texts = Translations::current().common().menuBar().connection();
    const CommToolOperations::Functions& f = _commOperations.functions();
    auto& items = _commMenuItems;
    items.clear();
    items.push_back(plain(QStringLiteral("menuBar.connection.connect"), texts.connect(),
                          MaterialIcon::icon(MaterialIcon::link), f.connect, ShortcutKeySet{kCtrl, kShift, Qt::Key_C},
                          ShortcutIntent::connect));
    items.push_back(plain(QStringLiteral("menuBar.connection.disconnect"), texts.disconnect(),
                          MaterialIcon::icon(MaterialIcon::linkOff), f.disconnect,
                          ShortcutKeySet{kCtrl, kShift, Qt::Key_D}, ShortcutIntent::disconnect));
    items.push_back(plain(QStringLiteral("menuBar.connection.information"), texts.info(),
                          MaterialIcon::icon(MaterialIcon::info), f.information,
                          ShortcutKeySet{kCtrl, kShift, Qt::Key_I}, ShortcutIntent::information));
    items.push_back(plain(QStringLiteral("menuBar.connection.reboot"), texts.reboot(),
                          MaterialIcon::icon(MaterialIcon::restart), f.reboot));
    items.push_back(plain(QStringLiteral("menuBar.connection.readAll"), texts.readAll(),
                          MaterialIcon::icon(MaterialIcon::download), f.readAll,
                          ShortcutKeySet{kCtrl, kShift, Qt::Key_R}, ShortcutIntent::readAll));
    items.push_back(plain(QStringLiteral("menuBar.connection.writeAll"), texts.writeAll(),
                          MaterialIcon::icon(MaterialIcon::upload), f.writeAll,
                          ShortcutKeySet{kCtrl, kShift, Qt::Key_W}, ShortcutIntent::writeAll));
    addShortcutActions(items);
}

// The check marks are copied from the operation object when the model is built. Running a toggle
// does not alter this model; a new value shows in the model built after it.
void MenuBarModel::setViewMenuProp() {
    using namespace MenuBarModelDetail;
    const auto& texts = Translations::current().common().menuBar().view();
    const ViewToolOperations::Functions& f = _viewOperations.functions();
    const ViewToolOperations::Checked& c = _viewOperations.checked();
    auto& items = _viewMenuItems;
    items.clear();
    items.push_back(checkedItem(QStringLiteral("menuBar.view.distance"), texts.distance(), c.displayDistance,
                                f.displayDistance, ShortcutKeySet{kAlt, Qt::Key_D}, ShortcutIntent::displayDistance));
    items.push_back(checkedItem(QStringLiteral("menuBar.view.intensity"), texts.intensity(), c.displayIntensity,
                                f.displayIntensity, ShortcutKeySet{kAlt, Qt::Key_I},
                                ShortcutIntent::displayIntensity));
    items.push_back(checkedItem(QStringLiteral("menuBar.view.table"), texts.table(), c.showTable, f.showTable,
                                ShortcutKeySet{kCtrl, Qt::Key_T}, ShortcutIntent::showTable));
    addShortcutActions(items);
}

void MenuBarModel::setHelpMenuProp() {
    using namespace MenuBarModelDetail;
    _helpMenuItems.clear();
    // Without an intent the manual adds no entries in the call below; a key set and an intent
    // given here would be enough to make it a shortcut.
    _helpMenuItems.push_back(plain(QStringLiteral("menuBar.help.manual"),
                                   Translations::current().common().menuBar().help().manual(), MaterialIcon::blank(),
                                   _helpOperations.manual()));
    addShortcutActions(_helpMenuItems);
}

void MenuBarModel::addShortcutActions(const std::vector<CustomPopupMenuItem>& items) {
    for (const CustomPopupMenuItem& item : items) {
        if (item.kind == CustomPopupMenuItem::Kind::divider) continue;
        // The key set is entered even when the operation is empty, while the next line enters the
        // operation only when it is set. A disabled shortcut thus stays known as a key set without
        // an action.
        if (item.shortcut && item.intent) _shortcutEntries.emplace_back(*item.shortcut, *item.intent);
        if (item.intent && item.operation) _actionEntries.emplace_back(*item.intent, item.operation);
    }
}

// Two lookups, either of which may miss. With Ctrl+S held and no save operation, the first map
// yields the save intent, the second has no entry for it, and the result is empty.
ToolOperation MenuBarModel::actionFor(const ShortcutKeySet& held) const {
    const auto intent = _shortcutMap.find(held);
    if (intent == _shortcutMap.end()) return {};
    const auto action = _actionMap.find(intent->second);
    return action == _actionMap.end() ? ToolOperation{} : action->second;
}

// The pointers lead into this model's own vectors, so they are valid only while the model lives;
// the strip replaces its model on each rebuild. View comes before Connection here, as in the
// strip, although the constructor sets them up the other way round.
std::vector<const CustomPopupMenuItem*> MenuBarModel::allItems() const {
    std::vector<const CustomPopupMenuItem*> result;
    for (const auto* list : {&_fileMenuItems, &_editMenuItems, &_viewMenuItems, &_commMenuItems, &_helpMenuItems}) {
        for (const CustomPopupMenuItem& item : *list) {
            if (item.kind != CustomPopupMenuItem::Kind::divider) result.push_back(&item);
        }
    }
    return result;
}

}  // namespace app
