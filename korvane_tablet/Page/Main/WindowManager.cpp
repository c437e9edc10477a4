/*
 * Manages whichever top-level window currently holds the anchor, using event filters on both
 * widgets. When the anchor is shown or changes parent, follow() moves the window filter and
 * apply() puts the stored size, icon and title on the new window. The same filter turns resize
 * events into signals and can refuse a close request.
 */
#include "Page/Main/WindowManager.h"

#include <QCloseEvent>
#include <QEvent>

namespace app {

WindowManager::WindowManager(QWidget* anchor) : QObject(anchor), _anchor(anchor) {
    _resizeSettle.setSingleShot(true);
    // Each resize step restarts this single-shot timer, so resizeEnded comes once, 250 ms after
    // the last step.
    _resizeSettle.setInterval(kResizeSettleMs);
    connect(&_resizeSettle, &QTimer::timeout, this, &WindowManager::resizeEnded);
    anchor->installEventFilter(this);
    follow();
}

WindowManager::~WindowManager() {
    if (_window && _window != _anchor) _window->removeEventFilter(this);
}

void WindowManager::setMinimumSize(QSize logicalSize) {
    _minimumSize = logicalSize;
    apply();
}

void WindowManager::setIcon(const QIcon& icon) {
    _icon = icon;
    apply();
}

void WindowManager::setTitle(const QString& title) {
    _title = title;
    apply();
}

void WindowManager::closeWindow() {
    _preventClose = false;
    QPointer<QWidget> window = _window;
    if (!window) return;
    // Closing the host's window ends the application frame, this object included.
    QPointer<WindowManager> self(this);
    // Lets the close event through even if a handler turns _preventClose on again while close()
    // runs.
    _closing = true;
    window->close();
    // Closing may have deleted this object, so the member is touched only if the guard is still
    // set.
    if (self) _closing = false;
}

// The anchor is in a window once it is embedded; each time its parent changes or it is
// shown, the window it is in now is the one managed.
void WindowManager::follow() {
    QWidget* current = _anchor ? _anchor->window() : nullptr;
    // A widget without a parent is its own window(), so a hidden anchor that is not embedded yet
    // does not count as a window.
    if (current == _anchor && !(_anchor && _anchor->isVisible())) current = nullptr;
    if (current == _window) return;
    // When the anchor is itself the window, its filter must stay, or later parent changes and
    // shows would go unnoticed.
    if (_window && _window != _anchor) _window->removeEventFilter(this);
    _window = current;
    if (_window && _window != _anchor) _window->installEventFilter(this);
    apply();
}

void WindowManager::apply() {
    if (!_window) return;
    // Values that were never set are skipped, so the window keeps its own.
    if (_minimumSize.isValid()) _window->setMinimumSize(_minimumSize);
    if (!_icon.isNull()) _window->setWindowIcon(_icon);
    if (!_title.isNull()) _window->setWindowTitle(_title);
}

bool WindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _anchor && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        follow();
    }
    if (watched == _window) {
        switch (event->type()) {
            case QEvent::Close:
                if (_preventClose && !_closing) {
                    event->ignore();
                    emit closeRequested();
                    // Returning true keeps the ignored event from reaching the window's own close
                    // handling.
                    return true;
                }
                break;
            case QEvent::Resize:
                if (_window->isVisible()) {
                    emit resized();
                    _resizeSettle.start();
                }
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app
