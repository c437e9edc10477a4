/*
 * Runs a callback on focus-in events through an event filter that the watched object owns.
 */
#include "Page/Main/Dialog/FocusInWatcher.h"

#include <QEvent>

namespace app {

FocusInWatcher::FocusInWatcher(QObject* watched, std::function<void()> onFocusIn)
    : QObject(watched), _onFocusIn(std::move(onFocusIn)) {
    watched->installEventFilter(this);
}

bool FocusInWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && _onFocusIn) _onFocusIn();
    // The base filter returns false, so the watched widget still handles the event.
    return QObject::eventFilter(watched, event);
}

}  // namespace app
