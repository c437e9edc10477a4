#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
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

private:
    const std::vector<CustomPopupMenuItem>& itemsOf(Menu menu) const;
    void refreshTitles();

    ToolOperationContext _context;
    std::unique_ptr<MenuBarModel> _model;
    std::vector<QToolButton*> _titles;
    MenuShortcutHandler* _shortcuts = nullptr;
    QPointer<QMenu> _openMenu;
    qor::Subscription _watch;
};

}  // namespace app
