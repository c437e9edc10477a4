/*
 * Polls the event loop until a condition holds, and uses that to find the active message dialog,
 * copy its texts, press a button and wait until it is no longer the active modal widget.
 */
#include "support/DialogAnswers.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include "Dialog/MessageAlertDialog.h"

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        // Widgets released with deleteLater may not be destroyed by processEvents alone, so their
        // deletion is delivered explicitly; conditions that wait for a widget to vanish rely on
        // it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

std::optional<ShownDialog> answerDialog(int buttonIndex, int timeoutMs) {
    return answerDialogBy([buttonIndex](const QStringList&) { return buttonIndex; }, timeoutMs);
}

// Returns nothing if no dialog appeared in time or if the chosen index has no button; in the
// second case the dialog stays open.
std::optional<ShownDialog> answerDialogBy(const std::function<int(const QStringList& lines)>& choose, int timeoutMs) {
    inputs::MessageAlertDialog* dialog = nullptr;
    spinUntil(
        [&] {
            dialog = qobject_cast<inputs::MessageAlertDialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible();
        },
        timeoutMs);
    if (!dialog || !dialog->isVisible()) return std::nullopt;
    // The texts are copied before the click, since the dialog may be destroyed by it. Afterwards
    // the pointer is only compared, never followed.
    ShownDialog shown;
    shown.key = dialog->objectName();
    if (auto* title = dialog->findChild<QLabel*>(QStringLiteral("messageTitle"))) shown.title = title->text();
    for (QLabel* line : dialog->findChildren<QLabel*>(QStringLiteral("messageLine"))) shown.lines.append(line->text());
    const int buttonIndex = choose(shown.lines);
    const auto buttons = dialog->buttons();
    if (buttonIndex < 0 || buttonIndex >= buttons.size()) return std::nullopt;
    buttons.at(buttonIndex)->click();
    spinUntil([&] { return QApplication::activeModalWidget() != dialog; });
    return shown;
}
