/*
 * Lets a test drive the Qt event loop by hand from its own thread. The waiting helpers poll a
 * condition between short turns of the loop, and the focus check uses a few turns to let painting
 * settle.
 */
#include "support/OptionTestHelpers.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QDeadlineTimer>
#include <QDialog>
#include <QThread>

#include "Dialog/MessageAlertDialog.h"

namespace app::test {

bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with no
    // time left.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents() can leave deleteLater() objects alive when no outer loop runs, so their
        // deletion is delivered explicitly.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

void spin(int turns) {
    for (int i = 0; i < turns; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QDialog* waitForModal(int timeoutMs) {
    QDialog* found = nullptr;
    runUntil(
        [&] {
            found = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return found && found->isVisible();
        },
        timeoutMs);
    // After a timeout `found` may still be a dialog that is not visible yet, hence the second
    // check.
    return found && found->isVisible() ? found : nullptr;
}

QPushButton* alertButton(QDialog* alert, int index) {
    auto* message = qobject_cast<inputs::MessageAlertDialog*>(alert);
    if (!message || index >= message->buttons().size()) return nullptr;
    return message->buttons().at(index);
}

QStringList scrollStopsWithoutMark(QWidget* window) {
    // A widget has the keyboard focus only while its window is active.
    QApplication::setActiveWindow(window);
    QStringList unmarked;
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || !(area->focusPolicy() & Qt::TabFocus)) continue;
        // Otherwise the first picture could already contain a focus mark.
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        spin();
        const QImage before = window->grab().toImage();
        area->setFocus(Qt::TabFocusReason);
        spin();
        // An area that did not take the focus is passed over, since equal pictures would prove
        // nothing.
        if (area->hasFocus() && window->grab().toImage() == before) {
            unmarked << (area->objectName().isEmpty() ? QString::fromLatin1(area->metaObject()->className())
                                                      : area->objectName());
        }
    }
    return unmarked;
}

}  // namespace app::test
