#include "Page/Main/MenuBar/MenuShortcutHandler.h"

#include <QApplication>
#include <QKeyEvent>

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
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    // Qt hands a key event to the focus widget and then to its parents: look at it once.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched) != QApplication::focusWidget()) {
        if (!(inScope(watched) && !QApplication::focusWidget())) return false;
    }
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    if (type == QEvent::KeyRelease) {
        if (!keyEvent->isAutoRepeat()) {
            if (!ShortcutKeySet::isModifierKey(key)) _held.remove(key);
            MenuShortcutHandlerDetail::applyModifiers(_held, keyEvent->modifiers());
        }
        return false;
    }
    MenuShortcutHandlerDetail::applyModifiers(_held, keyEvent->modifiers());
    if (ShortcutKeySet::isModifierKey(key) || key == 0 || key == Qt::Key_unknown) return false;
    if (keyEvent->isAutoRepeat()) return false;
    _held.add(key);
    if (!inScope(watched) || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    ToolOperation action = _lookup ? _lookup(_held) : ToolOperation{};
    if (!action) return false;
    ToolOperationRunner::run(action);
    return true;
}

}  // namespace app
