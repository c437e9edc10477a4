/*
 * Listens to events of the whole application and reacts when a route dialog is shown. Each new
 * dialog is recorded first; then, if wanted, a button click is queued for the next turn of the
 * event loop. Recording and answering are thus separate steps, and a test must keep the event loop
 * running for the answers to arrive.
 */
#include "support/DialogAnswerer.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "Dialog/Extension/CircularProgressDialog.h"
#include "Dialog/Extension/LineProgressDialog.h"
#include "Dialog/MessageAlertDialog.h"

namespace app::test {

// The filter sits on the application object, so a QApplication must exist before an answerer is
// created.
DialogAnswerer::DialogAnswerer(QWidget* screen) : _screen(screen) { qApp->installEventFilter(this); }

DialogAnswerer::~DialogAnswerer() { qApp->removeEventFilter(this); }

QStringList DialogAnswerer::alertTexts() const {
    QStringList texts;
    for (const auto& alert : alerts) texts.append(alert.lines.join(QLatin1Char('\n')));
    return texts;
}

QStringList DialogAnswerer::progressTitles() const {
    QStringList titles;
    for (const auto& progress : progresses) titles.append(progress.title);
    return titles;
}

bool DialogAnswerer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<inputs::RouteDialog*>(watched)) _record(dialog);
    }
    // Never consumes the event: the dialog still has to process its own Show.
    return false;
}

void DialogAnswerer::_record(QWidget* dialog) {
    // The screen serves as a lifetime check: once it is destroyed its pointer turns null and
    // nothing more is recorded or answered.
    if (!_screen || _seen.count(dialog)) return;
    _seen.insert(dialog);
    // Once a dialog has gone, a later one may be given its address: that one is new to us.
    connect(dialog, &QObject::destroyed, this, [this, dialog] { _seen.erase(dialog); });
    if (auto* alert = qobject_cast<inputs::MessageAlertDialog*>(dialog)) {
        Alert record;
        if (auto* title = alert->findChild<QLabel*>(QStringLiteral("messageTitle"))) record.title = title->text();
        // Texts are read at the Show event, so labels changed later are not reflected in the
        // record.
        for (auto* line : alert->findChildren<QLabel*>(QStringLiteral("messageLine"))) record.lines.append(line->text());
        record.key = alert->objectName();
        alerts.push_back(record);
        if (answerAlerts) {
            QPointer<inputs::MessageAlertDialog> guard(alert);
            // The choice is made now, with the dialog still opening; only the click waits.
            const int index = chooseButton ? chooseButton(record) : 0;
            // Clicking inside the Show event could close a dialog that is still being shown. The
            // guarded pointer covers one that disappears before the timer fires.
            QTimer::singleShot(0, [guard, index] {
                if (!guard || guard->buttons().isEmpty()) return;
                // An index outside the button list falls back to the first button, so with two
                // buttons both -1 and 2 press button 0.
                const int pick = index >= 0 && index < guard->buttons().size() ? index : 0;
                guard->buttons()[pick]->click();
            });
        }
        return;
    }
    Progress record;
    if (auto* title = dialog->findChild<QLabel*>(QStringLiteral("progressTitle"))) record.title = title->text();
    record.key = dialog->objectName();
    record.line = qobject_cast<inputs::LineProgressDialog*>(dialog) != nullptr;
    progresses.push_back(record);
    if (auto* circular = qobject_cast<inputs::CircularProgressDialog*>(dialog)) {
        // A circular progress without a Cancel button leaves the request pending for a later one;
        // the flag is cleared as soon as a click is queued, so one request cancels one dialog.
        if (cancelNextProgress && circular->cancelButton()) {
            cancelNextProgress = false;
            QPointer<inputs::CircularProgressDialog> guard(circular);
            QTimer::singleShot(0, [guard] {
                if (guard && guard->cancelButton()) guard->cancelButton()->click();
            });
        }
    }
}

}  // namespace app::test
