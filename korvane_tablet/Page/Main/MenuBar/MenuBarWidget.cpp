/*
 * Draws the menu titles, opens their popups and routes the keyboard between the strip, the popups
 * and the page. Items come from a model that is replaced on each rebuild, so a popup works on
 * copies. Keys arrive by three ways: handleMenuKey gets them from the shortcut handler,
 * keyPressEvent while the strip has the focus, and eventFilter while a popup is open. They share
 * _keyboardTitle, _openMenu and _focusBefore, which say which title is marked, which popup is
 * current and where the focus goes back to. Closing a popup is settled one event loop turn later,
 * once a chosen item has run.
 */
#include "Page/Main/MenuBar/MenuBarWidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QStyle>
#include <QTimer>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include "Page/Main/BarRebuildBatch.h"
#include "Page/Main/Icons/MaterialIcon.h"
#include "Page/Main/MenuBar/CustomPopupMenuFunc.h"
#include "Page/Main/MenuBar/MenuShortcutHandler.h"
#include "app/Translations.h"

namespace app {

namespace MenuBarWidgetDetail {

// An index into this array is also the index into _titles and the value of _keyboardTitle. A new
// menu needs its place here as well as a case in menuTitle, menuKey and itemsOf.
constexpr MenuBarWidget::Menu kStripOrder[] = {MenuBarWidget::Menu::file, MenuBarWidget::Menu::edit,
                                               MenuBarWidget::Menu::view, MenuBarWidget::Menu::communication,
                                               MenuBarWidget::Menu::help};

// The text still contains the "&" that marks the Alt letter; mnemonic reads it from here and the
// button underlines it.
QString menuTitle(MenuBarWidget::Menu menu) {
    const auto& texts = Translations::current().common().menuBar();
    switch (menu) {
        case MenuBarWidget::Menu::file: return texts.file().title();
        case MenuBarWidget::Menu::edit: return texts.edit().title();
        case MenuBarWidget::Menu::view: return texts.view().title();
        case MenuBarWidget::Menu::communication: return texts.connection().title();
        case MenuBarWidget::Menu::help: return texts.help().title();
    }
    return QString();
}

// The letter that opens a menu with Alt: the one its title marks with "&" (shown underlined).
int mnemonic(MenuBarWidget::Menu menu) {
    // For a title such as "&File" Qt returns the sequence Alt+F; taking key() drops the Alt and
    // leaves Key_F, which can be compared with the key of an event. A title without a marked
    // letter gives 0.
    const QKeySequence marked = QKeySequence::mnemonic(menuTitle(menu));
    return marked.isEmpty() ? 0 : int(marked[0].key());
}

QFont menuFont() {
    QFont font;
    font.setPixelSize(14);
    return font;
}

}  // namespace MenuBarWidgetDetail

MenuBarWidget::MenuBarWidget(ToolOperationContext context, QWidget* shortcutScope, QWidget* parent)
    : QWidget(parent), _context(std::move(context)) {
    setObjectName(QStringLiteral("menuBar"));
    setFixedHeight(24);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#menuBar { background: white; border-bottom: 1px solid #d0d0d0; }"
                                 "#menuBar QToolButton { border: 1px solid transparent; color: black; padding: 0 7px; }"
                                 "#menuBar QToolButton:hover { background: #e8e8e8; }"
                                 "#menuBar QToolButton[keyboardMark=\"true\"] { background: #d6e6f8;"
                                 " border: 1px solid #1565c0; border-radius: 2px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 1);
    row->setSpacing(0);
    for (Menu menu : MenuBarWidgetDetail::kStripOrder) {
        auto* title = new QToolButton(this);
        title->setObjectName(menuKey(menu));
        title->setAutoRaise(true);
        title->setFont(MenuBarWidgetDetail::menuFont());
        // A click on a title must not move the focus, or the control being edited would lose the
        // keyboard each time a menu is opened by mouse.
        title->setFocusPolicy(Qt::NoFocus);
        connect(title, &QToolButton::clicked, this, [this, menu] { showContextMenu(menu); });
        row->addWidget(title);
        _titles.push_back(title);
    }
    row->addStretch(1);
    _model = std::make_unique<MenuBarModel>(_context);
    refreshTitles();
    // Falls back from the given scope to the parent, and to the strip itself when there is
    // neither.
    QWidget* scope = shortcutScope ? shortcutScope : parent;
    // The lambda reads _model at each key press instead of keeping a reference, so it follows a
    // rebuild. The model has to exist before this point.
    _shortcuts = new MenuShortcutHandler(scope ? scope : this,
                                         [this](const ShortcutKeySet& held) { return _model->actionFor(held); }, this);
    // The page's focus node holds the keyboard while no control does, so that the shortcuts
    // work; it is no control of its own, draws nothing and is no stop of the Tab chain.
    _focusNode = new QWidget(scope ? scope : this);
    _focusNode->setObjectName(QStringLiteral("menuBar.focusNode"));
    _focusNode->setFocusPolicy(Qt::NoFocus);
    _focusNode->setGeometry(0, 0, 0, 0);
    // A child added to a parent that is already visible stays hidden until shown, and a hidden
    // widget cannot hold the focus.
    _focusNode->show();
    _shortcuts->setFocusNode(_focusNode);
    _shortcuts->setMenuKeys([this](const QKeyEvent& event) { return handleMenuKey(event); });
    // Comes last, so that the model, the titles and the shortcut handler are in place before a
    // change can ask for a rebuild.
    if (_context.listen) _watch = _context.listen(BarRebuildBatch::follower(this));
}

MenuBarWidget::~MenuBarWidget() {
    // The node is usually a child of the scope, which may outlive the strip, so it is deleted
    // here. If the scope went first, the QPointer is already null; if the strip is the parent,
    // QObject deletes it with the other children.
    if (_focusNode && _focusNode->parent() != this) delete _focusNode.data();
}

// These keys tie things together: they name the title buttons, and with ".popup" added they name
// the popups, which eventFilter uses to find the menu it is in.
QString MenuBarWidget::menuKey(Menu menu) {
    switch (menu) {
        case Menu::file: return QStringLiteral("menuBar.file");
        case Menu::edit: return QStringLiteral("menuBar.edit");
        case Menu::view: return QStringLiteral("menuBar.view");
        case Menu::communication: return QStringLiteral("menuBar.connection");
        case Menu::help: return QStringLiteral("menuBar.help");
    }
    return QString();
}

// Destroys the old model, so references and item pointers taken from it end here. The titles are
// set again from the current translations.
void MenuBarWidget::rebuild() {
    _model = std::make_unique<MenuBarModel>(_context);
    refreshTitles();
}

void MenuBarWidget::clearHeldKeys() { _shortcuts->clearHeldKeys(); }

void MenuBarWidget::refreshTitles() {
    for (std::size_t i = 0; i < _titles.size(); ++i) {
        // setText makes an Alt shortcut out of the "&", so the shortcut has to be cleared after
        // it, each time the text is set.
        _titles[i]->setText(MenuBarWidgetDetail::menuTitle(MenuBarWidgetDetail::kStripOrder[i]));
        // The title shows its Alt letter underlined; the strip opens the menu on that key
        // itself (handleMenuKey), so the button keeps no shortcut of its own.
        _titles[i]->setShortcut(QKeySequence());
    }
}

QToolButton* MenuBarWidget::titleButton(Menu menu) const {
    for (QToolButton* title : _titles) {
        if (title->objectName() == menuKey(menu)) return title;
    }
    return nullptr;
}

const std::vector<CustomPopupMenuItem>& MenuBarWidget::itemsOf(Menu menu) const {
    switch (menu) {
        case Menu::file: return _model->fileMenuItems();
        case Menu::edit: return _model->editMenuItems();
        case Menu::view: return _model->viewMenuItems();
        case Menu::communication: return _model->commMenuItems();
        case Menu::help: return _model->helpMenuItems();
    }
    return _model->helpMenuItems();
}

// Builds a fresh popup for each opening and returns at once, without waiting for a choice. Opening
// by keys goes through here too; openByKeys adds the mark and the chosen item.
QMenu* MenuBarWidget::showContextMenu(Menu menu) {
    QToolButton* title = titleButton(menu);
    if (!title || !title->isVisible()) return nullptr;
    // Closing runs popupClosed, whose delayed step then finds the new popup in _openMenu and
    // leaves the keyboard mode alone.
    if (_openMenu) _openMenu->close();
    auto* popup = new QMenu(this);
    popup->setObjectName(menuKey(menu) + QStringLiteral(".popup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFont(MenuBarWidgetDetail::menuFont());
    popup->setStyleSheet(QStringLiteral("QMenu { background: white; border: 1px solid #c8c8c8; min-width: 200px; }"
                                        "QMenu::item { padding: 2px 16px 2px 8px; min-height: 20px; }"
                                        "QMenu::item:selected { background: #e3eefa; color: black; }"
                                        "QMenu::item:disabled { color: #9e9e9e; }"
                                        "QMenu::icon { padding-left: 6px; }"
                                        "QMenu::separator { height: 1px; background: #e0e0e0; margin: 7px 0; }"));
    const QIcon checkIcon = MaterialIcon::icon(MaterialIcon::check, Qt::black);
    // The items are copied into the popup: it keeps what it was opened with.
    for (const CustomPopupMenuItem& item : itemsOf(menu)) {
        if (item.kind == CustomPopupMenuItem::Kind::divider) {
            popup->addSeparator();
            continue;
        }
        const QString keyLabel = CustomPopupMenuFunc::generateKeyLabel(item.shortcut);
        // QMenu shows the text after a tab in its shortcut column. It is a label only; the key
        // itself is handled by MenuShortcutHandler.
        QAction* action = popup->addAction(keyLabel.isEmpty() ? item.label : item.label + QLatin1Char('\t') + keyLabel);
        action->setObjectName(item.key);
        action->setEnabled(item.isEnabled());
        if (item.kind == CustomPopupMenuItem::Kind::checked) {
            // A transparent mark keeps the label aligned when the state is off.
            action->setIcon(item.checked ? checkIcon : MaterialIcon::blank());
            // Keeps the shown state with the action, so the handler below can flip it without
            // asking the model.
            action->setData(item.checked);
        } else {
            action->setIcon(item.icon);
        }
        // Captured by value, because a rebuild may destroy the model's item while the popup is
        // still open.
        ToolOperation operation = item.operation;
        const bool checkable = item.kind == CustomPopupMenuItem::Kind::checked;
        // The strip may be gone when the action fires; the guarded pointer is null then and the
        // cast below gives null as well.
        QPointer<QWidget> bar(this);
        connect(action, &QAction::triggered, popup, [bar, action, operation, checkable, checkIcon] {
            // The keyboard is back where it was before the item runs (and opens its dialogs).
            if (auto* strip = qobject_cast<MenuBarWidget*>(bar.data())) strip->leaveKeyboardMode();
            if (checkable) {
                // The mark flips at once; the rebuild after the state change follows.
                const bool now = !action->data().toBool();
                action->setData(now);
                action->setIcon(now ? checkIcon : MaterialIcon::blank());
            }
            ToolOperationRunner::run(bar, operation);
        });
    }
    // Lets the strip see Escape, Left and Right before the menu acts on them.
    popup->installEventFilter(this);
    connect(popup, &QMenu::aboutToHide, this, [this, popup] { popupClosed(popup); });
    _openMenu = popup;
    // Both flags start afresh for this popup; openByKeys sets _openedByKeys again after this
    // method returns.
    _openedByKeys = false;
    _escaped = false;
    popup->popup(title->mapToGlobal(QPoint(0, title->height())));
    return popup;
}

std::optional<MenuBarWidget::Menu> MenuBarWidget::keyboardTitle() const {
    if (_keyboardTitle < 0) return std::nullopt;
    return MenuBarWidgetDetail::kStripOrder[_keyboardTitle];
}

// An index of -1 equals no position and so clears the mark everywhere.
void MenuBarWidget::markTitle(int index) {
    _keyboardTitle = index;
    for (std::size_t i = 0; i < _titles.size(); ++i) {
        QToolButton* title = _titles[i];
        const bool marked = static_cast<int>(i) == index;
        if (title->property("keyboardMark").toBool() == marked) continue;
        title->setProperty("keyboardMark", marked);
        // The style sheet selects on the keyboardMark property, and Qt does not evaluate such a
        // selector again when the property changes; unpolish and polish make it do so.
        title->style()->unpolish(title);
        title->style()->polish(title);
        title->update();
    }
}

void MenuBarWidget::enterKeyboardMode(Menu menu) {
    // The search below has no bound and relies on the menu being listed in kStripOrder.
    int index = 0;
    while (MenuBarWidgetDetail::kStripOrder[index] != menu) ++index;
    QWidget* focused = QApplication::focusWidget();
    // Remembers the control only on first entry. Going from one marked title to another, or coming
    // from the strip's own children or a menu, must not overwrite it.
    if (_keyboardTitle < 0 && focused != this && !isAncestorOf(focused) && (!focused || !qobject_cast<QMenu*>(focused))) {
        _focusBefore = focused;
    }
    markTitle(index);
    if (!hasFocus()) setFocus(Qt::ShortcutFocusReason);
}

void MenuBarWidget::leaveKeyboardMode() {
    if (_keyboardTitle < 0) return;
    markTitle(-1);
    // Taken into a local first, since moving the focus runs focusOutEvent, which clears
    // _focusBefore too.
    QWidget* back = _focusBefore;
    _focusBefore = nullptr;
    // A control that was hidden, disabled or moved to another window meanwhile is passed over for
    // the focus node. The focus moves only if the strip still has it, so a focus already elsewhere
    // stays there.
    const bool usable = back && back->isVisible() && back->isEnabled() && back->window() == window() &&
                        back->focusPolicy() != Qt::NoFocus;
    if (!usable) back = _focusNode;
    if (back && hasFocus()) back->setFocus(Qt::OtherFocusReason);
}

void MenuBarWidget::openByKeys(Menu menu) {
    enterKeyboardMode(menu);
    QMenu* popup = showContextMenu(menu);
    if (!popup) return;
    // Set only now because showContextMenu resets it. Should no item be enabled, the popup opens
    // with none chosen.
    _openedByKeys = true;
    for (QAction* action : popup->actions()) {
        if (!action->isSeparator() && action->isEnabled() && action->isVisible()) {
            popup->setActiveAction(action);
            break;
        }
    }
}

void MenuBarWidget::popupClosed(QMenu* popup) {
    // Ignores a popup that is no longer the current one, and a close made by eventFilter on the
    // way to the neighbouring menu.
    if (popup != _openMenu || _switching) return;
    // Read before the flags are reset below; the delayed step uses this copy.
    const bool back = _escaped && _openedByKeys;
    _openMenu = nullptr;
    _escaped = false;
    _openedByKeys = false;
    QPointer<MenuBarWidget> self(this);
    // After this turn: a chosen item has run its course through `triggered` by then.
    QTimer::singleShot(0, this, [self, back] {
        // Nothing is left to do if the strip has gone, the mark was removed or another menu has
        // opened in the meantime.
        if (!self || self->_keyboardTitle < 0 || self->_openMenu) return;
        if (back) {
            if (!self->hasFocus()) self->setFocus(Qt::ShortcutFocusReason);
        } else {
            self->leaveKeyboardMode();
        }
    });
}

bool MenuBarWidget::handleMenuKey(const QKeyEvent& event) {
    // Leaves out flags such as the keypad one, so that the comparisons below see only the four
    // real modifiers.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event.key();
    if (key == Qt::Key_F10 && modifiers == Qt::NoModifier) {
        if (_keyboardTitle >= 0) {
            leaveKeyboardMode();
        } else if (isVisible()) {
            enterKeyboardMode(MenuBarWidgetDetail::kStripOrder[0]);
        }
        // F10 counts as handled even while the strip is hidden and nothing was marked.
        return true;
    }
    if ((key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) || (key == Qt::Key_Menu && modifiers == Qt::NoModifier)) {
        QWidget* focused = QApplication::focusWidget();
        // Without a control of the page in focus there is no one to ask for a context menu, so the
        // key is passed on.
        if (!focused || focused == this || focused == _focusNode) return false;
        const QPoint at = focused->rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
        QApplication::sendEvent(focused, &menuEvent);
        // Reports the key as handled only if the control took the event.
        return menuEvent.isAccepted();
    }
    // Requires Alt alone. With the letters F, E, V, C and H, Alt+F opens File, while Alt+D matches
    // no title and returns false, leaving it to the page's shortcuts.
    if (modifiers == Qt::AltModifier && isVisible()) {
        for (Menu menu : MenuBarWidgetDetail::kStripOrder) {
            if (key == MenuBarWidgetDetail::mnemonic(menu)) {
                openByKeys(menu);
                return true;
            }
        }
    }
    return false;
}

void MenuBarWidget::keyPressEvent(QKeyEvent* event) {
    if (_keyboardTitle < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int count = static_cast<int>(_titles.size());
    // Shift is not tested, so Shift+Right moves the mark just as Right does.
    const auto noModifier = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (!noModifier) break;
            // Adding count - 1 steps left without going negative. With five titles, Left from 0
            // gives (0 + 4) % 5 = 4, and Right from 4 gives 5 % 5 = 0.
            markTitle((_keyboardTitle + (event->key() == Qt::Key_Left ? count - 1 : 1)) % count);
            event->accept();
            return;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (!noModifier) break;
            openByKeys(MenuBarWidgetDetail::kStripOrder[_keyboardTitle]);
            event->accept();
            return;
        case Qt::Key_Escape:
            leaveKeyboardMode();
            event->accept();
            return;
        default:
            if (noModifier) {
                for (Menu menu : MenuBarWidgetDetail::kStripOrder) {
                    if (event->key() == MenuBarWidgetDetail::mnemonic(menu)) {
                        openByKeys(menu);
                        event->accept();
                        return;
                    }
                }
            }
            break;
    }
    QWidget::keyPressEvent(event);
}

void MenuBarWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // A menu opening keeps the mark; the keyboard gone elsewhere (a click, a dialog) ends it.
    if (event->reason() != Qt::PopupFocusReason && !_openMenu) {
        // Dropped so that a later leaveKeyboardMode does not pull the focus away from where the
        // user put it.
        _focusBefore = nullptr;
        markTitle(-1);
    }
}

bool MenuBarWidget::eventFilter(QObject* watched, QEvent* event) {
    auto* popup = qobject_cast<QMenu*>(watched);
    if (!popup || popup != _openMenu || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    if (key == Qt::Key_Escape) {
        // Only notes the key; returning false lets QMenu close itself, and popupClosed then reads
        // the flag.
        _escaped = true;
        return false;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && keyEvent->modifiers() == Qt::NoModifier) {
        const int count = static_cast<int>(_titles.size());
        int index = 0;
        // Finds the popup's place in the strip by its object name, which showContextMenu built
        // from menuKey.
        while (index < count && menuKey(MenuBarWidgetDetail::kStripOrder[index]) + QStringLiteral(".popup") !=
                                    popup->objectName()) {
            ++index;
        }
        if (index == count) return false;
        const int next = (index + (key == Qt::Key_Left ? count - 1 : 1)) % count;
        // Makes popupClosed skip this close; otherwise it would queue the step that ends keyboard
        // mode.
        _switching = true;
        popup->close();
        _switching = false;
        // A popup opened by mouse also continues in keyboard mode from here, with the neighbouring
        // title marked.
        openByKeys(MenuBarWidgetDetail::kStripOrder[next]);
        return true;
    }
    return false;
}

}  // namespace app
