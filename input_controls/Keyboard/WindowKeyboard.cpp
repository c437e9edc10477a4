#include "Keyboard/WindowKeyboard.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <cstdio>
#include <vector>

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

// Where the keyboard should be instead of Qt's focus window: the dialog or window on the screen
// when the focus window is hidden or blocked by a modal dialog; null when it is fine where it is.
QWidget* betterPlace(QWindow* focus) {
    if (!focus || passive(focus)) return nullptr;
    QWidget* target = nullptr;
    if (!focus->isVisible()) {
        target = successor(focus);
    } else if (QWindow* modal = blockerOf(focus)) {
        target = widgetOf(modal);
    }
    return target && target->windowHandle() != focus ? target : nullptr;
}

// An activation that lands where the user cannot type is passed on, once the event that brought
// it has been handled, and only while the user is in this program. Qt's focus window alone does
// not tell: during a chain of modal dialogs replacing each other Qt can name a window of this
// program while the window manager has given the keyboard to another program. The window
// manager names its active window a little after the program got the keyboard, so this is
// asked again each time the window manager names another one (a click, Alt+Tab or the task
// list bringing the user back).
void passOn() {
    QWindow* focus = QGuiApplication::focusWindow();
    QWidget* target = betterPlace(focus);
    if (!target || anotherProgramHasTheKeyboard()) return;
    std::printf("korvane-ostrel: the keyboard went to %s; it goes to the dialog or window on the screen\n",
                focus->isVisible() ? "a window behind a dialog" : "a hidden window");
    std::fflush(stdout);
    giveKeyboard(target);
}

}  // namespace

#ifdef KO_HAVE_XCB
namespace {

xcb_connection_t* xConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : XCB_NONE;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (!atom) return XCB_ATOM_NONE;
    const xcb_atom_t found = atom->atom;
    std::free(atom);
    return found;
}

// The atom of the window manager's active window; none when the server cannot name it.
xcb_atom_t activeWindowAtom(xcb_connection_t* connection) { return atomNamed(connection, "_NET_ACTIVE_WINDOW"); }

}  // namespace
#endif

// Qt reports the loss of the keyboard a little after the window system moved it, so a dialog
// that closes at once after the user switched to another program may still look as if it had it:
// the window manager's word is taken.
bool anotherProgramHasTheKeyboard() {
#ifdef KO_HAVE_XCB
    xcb_connection_t* connection = xConnection();
    if (!connection) return false;
    const xcb_atom_t activeAtom = activeWindowAtom(connection);
    const xcb_window_t root = rootWindow(connection);
    if (activeAtom == XCB_ATOM_NONE || root == XCB_NONE) return false;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr);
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

#ifdef KO_HAVE_XCB
// The window's WM_PROTOCOLS list, as Qt set it.
std::vector<xcb_atom_t> protocolsOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t protocols) {
    std::vector<xcb_atom_t> list;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (!reply) return list;
    if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        list.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return list;
}
#endif

// A window shown aside: until the window manager has mapped it, it tells the window manager it
// takes no keyboard at all, neither given (its input hint) nor offered (WM_TAKE_FOCUS). Qt asks
// the window manager to activate every modal window it maps, and a window manager that takes
// that request as the user's would give it the keyboard; the request is sent as the window is
// mapped, so the window manager has it before it learns, at the window's first exposure, that
// the window takes the keyboard again. From then on the user's own switching reaches it.
class AsideUntilMapped : public QObject {
public:
    explicit AsideUntilMapped(QWindow* window) : QObject(window) {
        window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
#ifdef KO_HAVE_XCB
        if (xcb_connection_t* connection = xConnection()) {
            const auto id = static_cast<xcb_window_t>(window->winId());
            _protocolsAtom = atomNamed(connection, "WM_PROTOCOLS");
            const xcb_atom_t takeFocus = atomNamed(connection, "WM_TAKE_FOCUS");
            if (_protocolsAtom != XCB_ATOM_NONE && takeFocus != XCB_ATOM_NONE) {
                _protocols = protocolsOf(connection, id, _protocolsAtom);
                std::vector<xcb_atom_t> without;
                for (const xcb_atom_t atom : _protocols) {
                    if (atom != takeFocus) without.push_back(atom);
                }
                if (without.size() != _protocols.size()) {
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, _protocolsAtom, XCB_ATOM_ATOM, 32,
                                        static_cast<std::uint32_t>(without.size()), without.data());
                    xcb_flush(connection);
                    _changed = true;
                }
            }
        }
#endif
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWindow*>(watched);
        // Mapped (its first exposure), or hidden before that: as it was, for the next showing too.
        if ((event->type() == QEvent::Expose && window->isExposed()) || event->type() == QEvent::Hide) {
            window->removeEventFilter(this);
            restore(window);
            deleteLater();
        }
        return false;
    }

private:
    void restore(QWindow* window) {
#ifdef KO_HAVE_XCB
        if (xcb_connection_t* connection = _changed ? xConnection() : nullptr) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                                _protocolsAtom, XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(_protocols.size()),
                                _protocols.data());
            xcb_flush(connection);
        }
#endif
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    }

#ifdef KO_HAVE_XCB
    xcb_atom_t _protocolsAtom = XCB_ATOM_NONE;
    std::vector<xcb_atom_t> _protocols;
    bool _changed = false;
#endif
};

constexpr const char* kAsideName = "inputs.windowKeyboard.aside";

}  // namespace

void showAside(QWindow* window) {
    if (!window) return;
    // Still aside from a showing the window manager has not mapped yet.
    if (window->findChild<QObject*>(QLatin1String(kAsideName), Qt::FindDirectChildrenOnly)) return;
    auto* aside = new AsideUntilMapped(window);
    aside->setObjectName(QLatin1String(kAsideName));
}

namespace {

// A click into a window that was shown aside (see giveKeyboard) is the user coming back to it.
class Watcher : public QObject
#ifdef KO_HAVE_XCB
    , public QAbstractNativeEventFilter
#endif
{
public:
    explicit Watcher(QObject* parent) : QObject(parent) {
#ifdef KO_HAVE_XCB
        xcb_connection_t* connection = xConnection();
        if (!connection) return;
        _root = rootWindow(connection);
        _activeAtom = activeWindowAtom(connection);
        if (_root == XCB_NONE || _activeAtom == XCB_ATOM_NONE) return;
        // The window manager's changes of its active window come as changes of a property of
        // the root window; the events this connection already takes there are kept.
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, _root), nullptr);
        if (!attributes) return;
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        std::free(attributes);
        xcb_change_window_attributes(connection, _root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        qApp->installNativeEventFilter(this);
#endif
    }
#ifdef KO_HAVE_XCB
    ~Watcher() override {
        if (qApp) qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !message) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            // Qt's own request that the window manager activate a window of this program (it
            // makes one for every modal window it maps) comes back to it, and Qt takes it for
            // the window manager's word that the window has the keyboard. While the window
            // manager names another program's window active it is not: Qt would name a dialog
            // shown aside its focus window, and activate the window below when it closes.
            const auto* request = static_cast<const xcb_client_message_event_t*>(message);
            return request->type == _activeAtom && anotherProgramHasTheKeyboard();
        }
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
            if (change->window == _root && change->atom == _activeAtom) passOnLater();
        }
        return false;
    }
#endif

    // Once the event at hand has been handled.
    void passOnLater() { QTimer::singleShot(0, this, [] { passOn(); }); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        const QWindow* handle = window->windowHandle();
        if (handle && handle->flags().testFlag(Qt::WindowDoesNotAcceptFocus) && !passive(handle)) giveKeyboard(window);
        return false;
    }

private:
#ifdef KO_HAVE_XCB
    xcb_window_t _root = XCB_NONE;
    xcb_atom_t _activeAtom = XCB_ATOM_NONE;
#endif
};

}  // namespace

void watch() {
    if (!qApp || qApp->findChild<QObject*>(QLatin1String(kWatcherName), Qt::FindDirectChildrenOnly)) return;
    auto* watcher = new Watcher(qApp);
    watcher->setObjectName(QLatin1String(kWatcherName));
    qApp->installEventFilter(watcher);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, watcher, [watcher](QWindow* window) {
        if (!window || passive(window)) return;
        if (!window->isVisible() || blockerOf(window)) watcher->passOnLater();
    });
}

}  // namespace inputs::WindowKeyboard
