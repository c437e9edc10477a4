#include "support/OptionTestHelpers.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QThread>

#include "Dialog/MessageAlertDialog.h"

namespace app::test {

bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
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
    return found && found->isVisible() ? found : nullptr;
}

QPushButton* alertButton(QDialog* alert, int index) {
    auto* message = qobject_cast<inputs::MessageAlertDialog*>(alert);
    if (!message || index >= message->buttons().size()) return nullptr;
    return message->buttons().at(index);
}

}  // namespace app::test
