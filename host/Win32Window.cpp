#include "Win32Window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>

#include <atomic>
#include <cmath>

#include "WindowPlacement.h"
#include "platform/Dpi.h"

namespace host {

namespace {
std::atomic<int> gLiveWindows{0};
}

Win32Window::Win32Window() {
    ++gLiveWindows;
}

Win32Window::~Win32Window() {
    --gLiveWindows;
    if (_created) {
        _created = false;
        hide();
    }
}

int Win32Window::liveWindowCount() {
    return gLiveWindows.load();
}

bool Win32Window::createAndShow(const QString& title, const QPoint& origin, const QSize& size) {
    teardown();
    const int dpi = platform::Dpi::ofMonitorNearest(origin);
    const QRect physical = platform::Dpi::scaledWindowRect(origin, size, dpi);
    // Qt places windows in device-independent pixels: back from physical pixels
    // by the same scale.
    const double scale = dpi / 96.0;
    const auto logical = [scale](int v) { return static_cast<int>(std::lround(v / scale)); };
    setWindowTitle(title);
    setGeometry(logical(physical.x()), logical(physical.y()), logical(physical.width()), logical(physical.height()));
    _awaitingFrame = true;
    show();
    if (QWindow* handle = windowHandle()) handle->installEventFilter(this);
    // The asked size may not fit a small or scaled screen; the frame (title bar, borders) is
    // added by the window manager after the window is mapped, so it is fitted again then.
    WindowPlacement::keepOnScreen(*this);
    placeFramed();
    _created = true;
    return onCreated();
}

void Win32Window::teardown() {
    if (!_created) return;
    _created = false;
    onDestroying();
    hide();
}

void Win32Window::embedChild(QWidget* child) {
    _child = child;
    setCentralWidget(child);
    child->setFocus();
}

void Win32Window::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (!event->isAccepted()) return;
    teardown();
    if (_quitWhenClosed) QCoreApplication::exit(0);
}

void Win32Window::placeFramed() {
    if (!_awaitingFrame || !isVisible() || frameGeometry() == geometry()) return;
    _awaitingFrame = false;
    WindowPlacement::keepOnScreen(*this);
}

bool Win32Window::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle()) placeFramed();
    return QMainWindow::eventFilter(watched, event);
}

void Win32Window::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    placeFramed();
}

void Win32Window::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeFramed();
}

void Win32Window::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Activated again: the field that had the keyboard keeps it; otherwise the content takes it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && _child) {
        QWidget* last = focusWidget();
        if (!last || !_child->isAncestorOf(last) || !last->isVisible()) _child->setFocus();
    }
}

}  // namespace host
