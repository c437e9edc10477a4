/*
 * Holds back a widget's tooltip until the pointer has rested on it. An event filter on the target
 * restarts a single-shot timer at each hover event and stops it on leave, press or hide. When the
 * timer runs out, the text is shown just below the last hover position.
 */
#include "Button/DelayedToolTip.h"

#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace inputs {

DelayedToolTip::DelayedToolTip(QWidget* target, int delayMs) : QObject(target), _target(target) {
    _timer.setSingleShot(true);
    _timer.setInterval(delayMs);
    connect(&_timer, &QTimer::timeout, this, [this] {
        if (!_target->toolTip().isEmpty() && _target->isVisible()) {
            QToolTip::showText(_target->mapToGlobal(_lastPos) + QPoint(0, 16), _target->toolTip(), _target);
        }
    });
    // A plain widget gets no hover events without this attribute, and the filter starts the timer
    // from nothing else.
    _target->setAttribute(Qt::WA_Hover, true);
    _target->installEventFilter(this);
}

bool DelayedToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _target) return false;
    switch (event->type()) {
    case QEvent::ToolTip:
        return true;  // the platform's own tooltip timing is replaced
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        _lastPos = _target->mapFromGlobal(QCursor::pos());
        if (auto* hover = dynamic_cast<QHoverEvent*>(event)) _lastPos = hover->position().toPoint();
        _timer.start();  // restarts: the pointer must rest
        break;
    case QEvent::HoverLeave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        _timer.stop();
        QToolTip::hideText();
        break;
    default:
        break;
    }
    return false;
}

}  // namespace inputs
