#include "Win32Window.h"

#include <QCloseEvent>
#include <QCoreApplication>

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
    show();
    // The asked size may not fit a small or scaled screen.
    WindowPlacement::keepOnScreen(*this);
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

void Win32Window::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Activated again: the field that had the keyboard keeps it; otherwise the content takes it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && _child) {
        QWidget* last = focusWidget();
        if (!last || !_child->isAncestorOf(last) || !last->isVisible()) _child->setFocus();
    }
}

}  // namespace host
