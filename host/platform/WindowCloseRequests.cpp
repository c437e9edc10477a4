/*
 * Watches native X11 events for the main window's close request and, while another window is
 * modal, replaces it with a queued close(). Without XCB support nothing matches and events pass
 * through untouched.
 */
#include "platform/WindowCloseRequests.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef KO_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace host::platform {

namespace {

#ifdef KO_HAVE_XCB
// Gives 0 when the server sends no reply, which isCloseRequest() takes as a reason to match
// nothing. The reply is the caller's to free.
std::uint32_t atomNamed(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply) return 0;
    const std::uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}
#endif

}  // namespace

WindowCloseRequests::WindowCloseRequests(QWidget* window) : _window(window) {
#ifdef KO_HAVE_XCB
    // Null on platforms other than X11; both atoms then stay 0.
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (xcb_connection_t* connection = x11->connection()) {
            _protocols = atomNamed(connection, "WM_PROTOCOLS");
            _deleteWindow = atomNamed(connection, "WM_DELETE_WINDOW");
        }
    }
#endif
}

bool WindowCloseRequests::isCloseRequest(const QByteArray& eventType, void* message) {
#ifdef KO_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || !message || _protocols == 0 || _deleteWindow == 0) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, so it is masked off: 161 and 33 both
    // count as a client message.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    const QWindow* handle = _window ? _window->windowHandle() : nullptr;
    return handle && client->format == 32 && client->window == handle->winId() && client->type == _protocols &&
           client->data.data32[0] == _deleteWindow;
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    return false;
#endif
}

bool WindowCloseRequests::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!isCloseRequest(eventType, message)) return false;
    // A window no modal dialog blocks takes the request itself.
    const QWindow* modal = QGuiApplication::modalWindow();
    // _window is not null here, because isCloseRequest() matched its handle.
    if (!modal || modal == _window->windowHandle()) return false;
    // A file dialog runs a loop of its own inside the call that opened it: the window stays
    // until the user has answered it.
    if (qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) return false;
    QPointer<QWidget> window = _window;
    // Closing waits for the event loop, so no close handling runs inside the native filter. The
    // window as context drops the call if it is destroyed first.
    QTimer::singleShot(0, window, [window] {
        if (window) window->close();
    });
    // True keeps Qt from handling the same request too.
    return true;
}

}  // namespace host::platform
