#include "Page/Main/MenuBar/MenuShortcutHandler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace app {

namespace MenuShortcutHandlerDetail {

// The modifier keys held according to the event.
void applyModifiers(ShortcutKeySet& held, Qt::KeyboardModifiers modifiers) {
    const std::pair<Qt::KeyboardModifier, int> pairs[] = {{Qt::ControlModifier, Qt::Key_Control},
                                                           {Qt::AltModifier, Qt::Key_Alt},
                                                           {Qt::ShiftModifier, Qt::Key_Shift},
                                                           {Qt::MetaModifier, Qt::Key_Meta}};
    for (const auto& [flag, key] : pairs) {
        if (modifiers.testFlag(flag)) {
            held.add(key);
        } else {
            held.remove(key);
        }
    }
}

}  // namespace MenuShortcutHandlerDetail

MenuShortcutHandler::MenuShortcutHandler(QWidget* scope, Lookup lookup, QObject* parent)
    : QObject(parent), _scope(scope), _lookup(std::move(lookup)) {
    qApp->installEventFilter(this);
}

MenuShortcutHandler::~MenuShortcutHandler() {
    if (qApp) qApp->removeEventFilter(this);
}

void MenuShortcutHandler::setFocusNode(QWidget* node) {
    if (_focusNode) return;
    _focusNode = node;
    if (!node) return;
    // A focus that leaves for nowhere, or for the window outside the page (the window
    // itself, the frame around the page), comes back to the page.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!_scope) return;
        if (!now || (now->window() == _scope->window() && !inScope(now))) scheduleFocusReturn();
    });
    scheduleFocusReturn();
}

void MenuShortcutHandler::scheduleFocusReturn() {
    if (_focusReturnScheduled || !_focusNode) return;
    _focusReturnScheduled = true;
    QTimer::singleShot(0, this, [this] {
        _focusReturnScheduled = false;
        returnFocus();
    });
}

void MenuShortcutHandler::returnFocus() {
    if (!_scope || !_focusNode || !_focusNode->isVisible()) return;
    if (!_scope->window()->isActiveWindow()) return;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    QWidget* focused = QApplication::focusWidget();
    if (focused && (inScope(focused) || focused->window() != _scope->window())) return;
    _focusNode->setFocus(Qt::ActiveWindowFocusReason);
}

bool MenuShortcutHandler::isScopeWindow(QObject* watched) const {
    return _scope && watched == _scope->window();
}

bool MenuShortcutHandler::inScope(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !_scope) return false;
    return widget == _scope || _scope->isAncestorOf(widget);
}

bool MenuShortcutHandler::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationDeactivate) {
        _held.clear();
        return false;
    }
    // A modal dialog over the window, or another window active: the releases of the keys
    // held now go elsewhere.
    if ((type == QEvent::WindowBlocked || type == QEvent::WindowDeactivate) && isScopeWindow(watched)) {
        _held.clear();
        return false;
    }
    if ((type == QEvent::WindowActivate || type == QEvent::WindowUnblocked || type == QEvent::Show) &&
        isScopeWindow(watched)) {
        scheduleFocusReturn();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    // A key is up wherever its release goes: a popup that opened under it (a list of
    // completions, a drop-down list) or a dialog takes the release, not the page. Forgetting
    // it is the same on every receiver, so the release's way through the parents is harmless.
    if (type == QEvent::KeyRelease) {
        if (!keyEvent->isAutoRepeat()) {
            if (!ShortcutKeySet::isModifierKey(key)) _held.remove(key);
            MenuShortcutHandlerDetail::applyModifiers(_held, keyEvent->modifiers());
        }
        return false;
    }
    // Qt hands a key event to the focus widget and then to its parents: look at it once.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched) != QApplication::focusWidget()) {
        if (!(inScope(watched) && !QApplication::focusWidget())) return false;
    }
    // Only a press inside the page counts a key as held: one typed into a dialog or a popup
    // may have its release go where this filter never sees it (the dialog closed by it).
    if (!inScope(watched) || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    MenuShortcutHandlerDetail::applyModifiers(_held, keyEvent->modifiers());
    if (ShortcutKeySet::isModifierKey(key) || key == 0 || key == Qt::Key_unknown) return false;
    if (keyEvent->isAutoRepeat()) return false;
    if (_menuKeys && _menuKeys(*keyEvent)) return true;
    _held.add(key);
    ToolOperation action = _lookup ? _lookup(_held) : ToolOperation{};
    if (!action) return false;
    ToolOperationRunner::run(_scope, action);
    return true;
}

}  // namespace app
