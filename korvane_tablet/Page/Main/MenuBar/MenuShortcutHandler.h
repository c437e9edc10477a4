#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "Page/Main/MenuBar/ShortcutKeySet.h"
#include "Page/Main/MenuBar/ToolOperation.h"

namespace app {

// The keyboard shortcuts of the main window's content: a shortcut fires at the key
// press that makes the set of held keys equal to its key set; any further held key
// prevents it. Keys are followed while the focus is anywhere inside `scope`; while a
// modal dialog is open nothing fires. The held keys are the keys really held: a key counts
// from a press inside `scope` to its release, wherever in the program the release goes (a
// popup or a dialog that opened under it); a press outside `scope` counts nothing. They are
// forgotten when the window loses activation or a modal dialog opens over it, since the
// releases then may go to another program.
//
// With a focus node set, the keyboard comes back to the page whenever the window is
// active and no widget of the page holds the focus (first show, a dialog closed, the
// focused widget gone): the node takes it, so the shortcuts work without a click.
class MenuShortcutHandler : public QObject {
    Q_OBJECT
public:
    // `lookup` gives the action of a held key set (empty: nothing to run).
    using Lookup = std::function<ToolOperation(const ShortcutKeySet&)>;

    MenuShortcutHandler(QWidget* scope, Lookup lookup, QObject* parent = nullptr);
    ~MenuShortcutHandler() override;

    // Forgets every key regarded as held.
    void clearHeldKeys() { _held.clear(); }
    // The held keys (the modifier part as last seen).
    const ShortcutKeySet& heldKeys() const { return _held; }
    // The widget inside the scope that takes the focus when the page has none.
    void setFocusNode(QWidget* node);
    QWidget* focusNode() const { return _focusNode; }
    // Sees every key press of the page before its shortcuts (the menu strip's F10 and Alt
    // keys); a press it answers true for goes no further.
    void setMenuKeys(std::function<bool(const QKeyEvent&)> menuKeys) { _menuKeys = std::move(menuKeys); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inScope(QObject* watched) const;
    bool isScopeWindow(QObject* watched) const;
    // Hands the focus to the node at the end of this event-loop turn, when it is due then.
    void scheduleFocusReturn();
    void returnFocus();

    QPointer<QWidget> _scope;
    Lookup _lookup;
    ShortcutKeySet _held;
    QPointer<QWidget> _focusNode;
    std::function<bool(const QKeyEvent&)> _menuKeys;
    bool _focusReturnScheduled = false;
};

}  // namespace app
