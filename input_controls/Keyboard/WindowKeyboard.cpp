#include "Keyboard/WindowKeyboard.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <cstdio>

#ifdef KO_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace inputs::WindowKeyboard {

namespace {

// The one object that follows the activations, found by its name whoever installed it.
constexpr const char* kWatcherName = "inputs.windowKeyboard";

bool passive(const QWindow* window) {
    const Qt::WindowType type = window->type();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen;
}

QWidget* widgetOf(const QWindow* window) {
    if (!window) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window) return top;
    }
    return nullptr;
}

bool belongsTo(const QWindow* window, const QWindow* owner) {
    for (const QWindow* w = window; w; w = w->transientParent() ? w->transientParent() : w->parent()) {
        if (w == owner) return true;
    }
    return false;
}

// Gives `target` the keyboard; a dialog that opened while another program had the keyboard was
// shown as one that takes none, and takes it from now on.
void giveKeyboard(QWidget* target) {
    if (QWindow* window = target->windowHandle(); window && window->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    }
    target->activateWindow();
}

// An activation that lands where the user cannot type: passed on once the event that brought
// it has been handled, and only when the keyboard is still there.
void passOn(QWindow* activated) {
    QPointer<QWindow> window(activated);
    QTimer::singleShot(0, qApp, [window] {
        if (!window || QGuiApplication::focusWindow() != window) return;
        QWidget* target = nullptr;
        if (!window->isVisible()) {
            target = successor(window);
        } else if (QWindow* modal = blockerOf(window)) {
            target = widgetOf(modal);
        }
        if (!target || target->windowHandle() == window) return;
        std::printf("korvane-ostrel: the keyboard went to %s; it goes to the dialog or window on the screen\n",
                    window->isVisible() ? "a window behind a dialog" : "a hidden window");
        std::fflush(stdout);
        giveKeyboard(target);
    });
}

}  // namespace

// Qt reports the loss of the keyboard a little after the window system moved it, so a dialog
// that closes at once after the user switched to another program may still look as if it had it:
// the window manager's word is taken.
bool anotherProgramHasTheKeyboard() {
#ifdef KO_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    static constexpr const char kActive[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(kActive)), kActive), nullptr);
    if (!atom) return false;
    const xcb_atom_t activeAtom = atom->atom;
    std::free(atom);
    if (activeAtom == XCB_ATOM_NONE) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return false;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, screen->root, activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!property) return false;
    xcb_window_t active = XCB_NONE;
    if (property->type == XCB_ATOM_WINDOW && property->format == 32 && xcb_get_property_value_length(property) >= 4) {
        std::memcpy(&active, xcb_get_property_value(property), sizeof active);
    }
    std::free(property);
    if (active == XCB_NONE) return false;
    // A window this program made, shown or not, even one already destroyed that the window
    // manager still names for a moment: its id is from this connection's own range.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return setup && (active & ~setup->resource_id_mask) != setup->resource_id_base;
#else
    return false;
#endif
}

bool strandedOn(const QWindow* leaving) {
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && (focus == leaving || !focus->isVisible()) && !anotherProgramHasTheKeyboard();
}

QWindow* blockerOf(const QWindow* window) {
    QWindow* modal = QGuiApplication::modalWindow();
    if (!window || !modal || !modal->isVisible() || passive(window)) return nullptr;
    // The modal window's own windows (its lists, the dialogs it opened) are not behind it.
    if (belongsTo(window, modal)) return nullptr;
    if (modal->modality() == Qt::ApplicationModal) return modal;
    for (const QWindow* owner = modal->transientParent(); owner; owner = owner->transientParent()) {
        if (owner == window) return modal;
    }
    return nullptr;
}

QWidget* successor(const QWindow* leaving, QWidget* preferred) {
    if (QWidget* modal = QApplication::activeModalWidget();
        modal && modal->isVisible() && modal->windowHandle() != leaving) {
        return modal;
    }
    if (preferred && preferred->window()->isVisible()) return preferred->window();
    for (const QWindow* owner = leaving ? leaving->transientParent() : nullptr; owner; owner = owner->transientParent()) {
        if (QWidget* shown = widgetOf(owner); shown && shown->isVisible()) return shown;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && !top->parentWidget() && top->windowType() == Qt::Window &&
            top->windowHandle() != leaving) {
            return top;
        }
    }
    return nullptr;
}

void handBack(const QWindow* leaving, QWidget* preferred, QWidget* focus) {
    if (!strandedOn(leaving)) return;
    QWidget* target = successor(leaving, preferred);
    if (!target) return;
    giveKeyboard(target);
    if (focus && focus->window() == target && focus->isVisible() && focus->isEnabled()) {
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

namespace {

// A click into a window that was shown aside (see giveKeyboard) is the user coming back to it.
class Watcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        const QWindow* handle = window->windowHandle();
        if (handle && handle->flags().testFlag(Qt::WindowDoesNotAcceptFocus) && !passive(handle)) giveKeyboard(window);
        return false;
    }
};

}  // namespace

void watch() {
    if (!qApp || qApp->findChild<QObject*>(QLatin1String(kWatcherName), Qt::FindDirectChildrenOnly)) return;
    auto* watcher = new Watcher(qApp);
    watcher->setObjectName(QLatin1String(kWatcherName));
    qApp->installEventFilter(watcher);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, watcher, [](QWindow* window) {
        if (!window || passive(window)) return;
        if (!window->isVisible() || blockerOf(window)) passOn(window);
    });
}

}  // namespace inputs::WindowKeyboard
