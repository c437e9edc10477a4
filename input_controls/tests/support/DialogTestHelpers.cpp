/*
 * Helpers that let a test drive the event loop by hand. Both runUntil and spin process events in
 * short slices and then flush deferred deletions, and waitForModal polls through runUntil.
 */
#include "support/DialogTestHelpers.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QThread>

namespace inputs::test {

bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents leaves deleteLater deletions pending, so they are sent explicitly; without
        // this, closed widgets would linger.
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
    runUntil([&] {
        found = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return found && found->isVisible();
    }, timeoutMs);
    // After a timeout, found may still point to a hidden dialog, hence the second check.
    return found && found->isVisible() ? found : nullptr;
}

void grabIfAsked(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("KO_GRAB_DIR");
    if (dir.isEmpty() || !widget) return;
    QDir().mkpath(dir);
    widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace inputs::test
