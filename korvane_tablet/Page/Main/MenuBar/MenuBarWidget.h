#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "Common/Subscription.h"
#include "Page/Main/MenuBar/MenuBarModel.h"

class QMenu;
class QToolButton;

namespace app {

class MenuShortcutHandler;

// The menu strip: File, Edit, View, Communication and Help. Clicking a title opens its
// popup below the title. The menu model (items, enable states, check marks and the
// shortcut map) is rebuilt from scratch whenever a watched state value changes; an
// open popup keeps the items it was opened with.
//
// The widget also owns the keyboard shortcuts, which cover `shortcutScope` (the main
// column of the window; the strip's parent when none is given).
//
// The strip answers the keys as a desktop menu bar does: F10 marks the first title (the
// strip takes the keyboard, the marked title is framed), Alt with a title's letter (F, E, V,
// C, H; the same letter alone while a title is marked) opens that menu with its first
// enabled item chosen. Left and Right move the mark, or from an open menu open the next
// one; Down, Up, Return and Space open the marked menu; Return in a menu runs the chosen
// item. Escape closes an open menu back to its marked title, and leaves the strip from a
// marked title, as F10 does again. Leaving the strip, or running an item, gives the keyboard
// back to the control that had it before (the page's focus node when that one is gone).
// Shift+F10 opens the context menu of the control that has the keyboard, where it has one.
class MenuBarWidget : public QWidget {
    Q_OBJECT
public:
    enum class Menu { file, edit, view, communication, help };

    explicit MenuBarWidget(ToolOperationContext context, QWidget* shortcutScope = nullptr, QWidget* parent = nullptr);
    ~MenuBarWidget() override;

    const MenuBarModel& model() const { return *_model; }
    // Builds the model again from the current state (a watched value changed).
    void rebuild();
    // Forgets the keys the shortcut layer regards as held.
    void clearHeldKeys();

    // Opens a menu's popup below its title; the popup is returned (null when the
    // title is not laid out). It closes itself when an item is chosen or on a click outside.
    QMenu* showContextMenu(Menu menu);
    // The title button of a menu.
    QToolButton* titleButton(Menu menu) const;

    static QString menuKey(Menu menu);

    // The title marked for the keyboard, none while the strip is not used by keys.
    std::optional<Menu> keyboardTitle() const;
    // Marks a title and gives the strip the keyboard.
    void enterKeyboardMode(Menu menu);
    // Unmarks the titles and gives the keyboard back.
    void leaveKeyboardMode();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The strip's own keys, seen before the page's shortcuts.
    bool handleMenuKey(const QKeyEvent& event);
    // Opens a menu from the keyboard: its title marked, its first enabled item chosen.
    void openByKeys(Menu menu);
    void markTitle(int index);
    // The popup has closed: back to the marked title after Escape, else out of the strip.
    void popupClosed(QMenu* popup);
    const std::vector<CustomPopupMenuItem>& itemsOf(Menu menu) const;
    void refreshTitles();

    ToolOperationContext _context;
    std::unique_ptr<MenuBarModel> _model;
    std::vector<QToolButton*> _titles;
    MenuShortcutHandler* _shortcuts = nullptr;
    QPointer<QWidget> _focusNode;
    QPointer<QMenu> _openMenu;
    // The title marked for the keyboard (-1: none).
    int _keyboardTitle = -1;
    // The control that had the keyboard before the strip took it.
    QPointer<QWidget> _focusBefore;
    // The open popup was opened by keys / is being replaced by its neighbour / closes by Escape.
    bool _openedByKeys = false;
    bool _switching = false;
    bool _escaped = false;
    qor::Subscription _watch;
};

}  // namespace app
