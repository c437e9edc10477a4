/*
 * Drives the host's window and dialogs from inside the same process, as coroutines that give the
 * event loop time between their steps. Screen looks up what is visible at the moment; Walk waits
 * for a state with until and then acts on the widgets found. When a wait fails, fail records the
 * test failure with the open dialogs and then closes everything, and the step returns false, null
 * or an empty string. A caller must check that result and stop, because the window may be gone by
 * then. The steps at the end of the file chain these waits into choosing, connecting, visiting
 * pages, recording and quitting.
 */
#include "support/walk/ProgramWalk.h"

#include <QAbstractButton>
#include <QDialog>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "HostWindow.h"
#include "Page/Keys/ConnectionSettingsDialogKey.h"
#include "Page/Keys/InitialOperationKey.h"
#include "Page/Keys/StatusLabelKey.h"

namespace hostwalk {

// A hidden or closed window does not count, so null also means that the window has closed; quit
// waits for that.
host::HostWindow* Screen::mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<host::HostWindow*>(w); window && window->isVisible()) return window;
    }
    return nullptr;
}

// Hidden widgets are passed over, as pages that are not shown may hold widgets of the same name.
// The pointer is good only for the moment, so the waits look it up again in each check.
QWidget* Screen::find(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (top->objectName() == name) return top;
        for (QWidget* w : top->findChildren<QWidget*>(name)) {
            if (w->isVisible()) return w;
        }
    }
    return nullptr;
}

// visit picks its button by position in this list, so the order of the search matters to it.
QList<QWidget*> Screen::findAll(const QString& name) {
    QList<QWidget*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (top->objectName() == name) found << top;
        for (QWidget* w : top->findChildren<QWidget*>(name)) {
            if (w->isVisible()) found << w;
        }
    }
    return found;
}

// Null also when the active modal widget is not a QDialog. It may be not yet visible or no longer
// so, which the callers check themselves.
QDialog* Screen::modalDialog() {
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

QList<QDialog*> Screen::openDialogs() {
    QList<QDialog*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialogs << dialog;
    }
    return dialogs;
}

// Two lines "A" and "B" give "A|B"; a dialog without such labels gives an empty string.
QString Screen::messageLines(const QDialog* dialog) {
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("messageLine"))) texts << label->text();
    return texts.join(QLatin1Char('|'));
}

// The text must match exactly, including the "&" that marks a shortcut key.
QAbstractButton* Screen::buttonWithText(const QWidget* parent, const QString& text) {
    for (QAbstractButton* button : parent->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text() == text) return button;
    }
    return nullptr;
}

// Without KO_WALK_SHOTS in the environment the folder stays empty, and take does nothing.
Shots::Shots(QString prefix) : _folder(qEnvironmentVariable("KO_WALK_SHOTS")), _prefix(std::move(prefix)) {
    if (!_folder.isEmpty()) QDir().mkpath(_folder);
}

void Shots::take(const QString& name, QWidget* dialog) const {
    QWidget* window = Screen::mainWindow();
    if (_folder.isEmpty() || !window) return;
    QPixmap picture = window->grab();
    // Grabbing the window does not include a dialog, which is a window of its own. The picture is
    // dimmed and the dialog painted on it where it stands on the screen: with the window at (100,
    // 50) and the dialog at (300, 200) it goes to (200, 150).
    if (dialog) {
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 60));
        const QPoint at = dialog->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0));
        painter.drawPixmap(at, dialog->grab());
    }
    picture.save(QDir(_folder).filePath(_prefix + name + QStringLiteral(".png")));
}

QString Walk::path(const QString& name) const { return QDir(_folder).filePath(name); }

QCoro::Task<> Walk::pause(std::chrono::milliseconds time) { co_await QCoro::sleepFor(time); }

// The text about the open dialogs is put together before abandon closes them.
void Walk::fail(const QString& what) {
    _failed = true;
    ADD_FAILURE() << what.toStdString() << openDialogsText().toStdString();
    abandon();
}

// Dialogs are rejected before the window is closed, since a modal one would stand in its way. The
// exit waits for the next turn of the event loop, so the step that failed can still return to its
// caller.
void Walk::abandon() {
    for (QDialog* dialog : Screen::openDialogs()) dialog->reject();
    if (QWidget* window = Screen::mainWindow()) window->close();
    QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
}

QString Walk::openDialogsText() {
    QString text;
    for (QDialog* dialog : Screen::openDialogs()) {
        // The four texts are filled in by one call, so a "%1" inside a message is not replaced by
        // a later one. The fourth is empty or ", on top", which marks the dialog that takes the
        // input.
        text += QStringLiteral("\n  open dialog '%1' (%2%4): %3")
                    .arg(dialog->objectName(), QString::fromLatin1(dialog->metaObject()->className()),
                         Screen::messageLines(dialog),
                         dialog == QApplication::activeModalWidget() ? QStringLiteral(", on top") : QString());
    }
    return text;
}

// The dialog has to be the active modal one: one covered by another modal dialog is waited for
// until it is on top again. Returns null after a failure.
QCoro::Task<QDialog*> Walk::dialog(QString name) {
    QDialog* found = nullptr;
    const auto present = [&] {
        found = Screen::modalDialog();
        return found && found->isVisible() && found->objectName() == name;
    };
    if (!co_await until(present)) {
        fail(QStringLiteral("dialog '%1' did not open").arg(name));
        co_return nullptr;
    }
    co_return found;
}

// Takes the first modal dialog with a message line, whatever its object name, and returns its
// lines so the caller can check them.
QCoro::Task<QString> Walk::answerMessage(QString button) {
    QDialog* found = nullptr;
    const auto present = [&] {
        found = Screen::modalDialog();
        return found && found->isVisible() && !found->findChildren<QLabel*>(QStringLiteral("messageLine")).isEmpty();
    };
    if (!co_await until(present)) {
        fail(QStringLiteral("no message to answer with '%1'").arg(button));
        co_return QString();
    }
    // Read before the click, which may close the dialog and delete it.
    const QString lines = Screen::messageLines(found);
    QAbstractButton* press = Screen::buttonWithText(found, button);
    if (!press) {
        fail(QStringLiteral("message '%1' has no button '%2'").arg(lines, button));
        co_return QString();
    }
    press->click();
    co_return lines;
}

// Works for files and folders alike: recordLog passes the folder for its logs. Returns true once
// the dialog has closed.
QCoro::Task<bool> Walk::answerFileDialog(QString file) {
    QFileDialog* found = nullptr;
    const auto present = [&] {
        found = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        return found != nullptr && found->isVisible();
    };
    if (!co_await until(present)) {
        fail(QStringLiteral("no file dialog for %1").arg(file));
        co_return false;
    }
    // The dialog lists its folder in the background: until the file is listed, accepting
    // may leave the dialog open, so the answer is given again until it closes.
    QPointer<QFileDialog> dialog(found);
    // Each check gives the whole answer again. The QPointer turns null when the dialog is deleted,
    // which counts as closed, as does a dialog that is only hidden.
    const auto answered = [&] {
        if (!dialog || !dialog->isVisible()) return true;
        dialog->setDirectory(QFileInfo(file).absolutePath());
        dialog->selectFile(file);
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->setText(QFileInfo(file).fileName());
        }
        // QFileDialog makes accept protected; through the base class it can be called and still
        // reaches QFileDialog's own version.
        static_cast<QDialog*>(dialog.data())->accept();
        return !dialog || !dialog->isVisible();
    };
    if (!co_await until(answered)) {
        const QFileInfo info(file);
        fail(QStringLiteral("the file dialog does not take %1 (exists %2, folder holds %3, mode %4, dir %5)")
                 .arg(file)
                 .arg(info.exists())
                 .arg(info.dir().entryList(QDir::Files).join(QLatin1Char(',')))
                 .arg(dialog ? int(dialog->fileMode()) : -1)
                 .arg(dialog ? dialog->directory().path() : QString()));
        co_return false;
    }
    co_return true;
}

// Waits until no dialog is visible, modal or not.
QCoro::Task<bool> Walk::noDialog() {
    const auto none = [] { return Screen::openDialogs().isEmpty(); };
    if (!co_await until(none)) {
        fail(QStringLiteral("a dialog stayed open"));
        co_return false;
    }
    co_return true;
}

// A button is pressed through its own click, which does nothing while it is disabled; other
// widgets get a mouse click at their centre.
void Walk::click(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
    } else {
        QTest::mouseClick(widget, Qt::LeftButton);
    }
}

// The wait is for the start-up dialog to be on top. `shots` may be null, and then no picture is
// taken.
QCoro::Task<bool> chooseOperation(Walk& walk, const app::WidgetKey& choice, const Shots* shots) {
    const app::InitialOperationKey keys;
    QDialog* dialog = co_await walk.dialog(QStringLiteral("operationSelectDialog"));
    if (!dialog) co_return false;
    if (shots) shots->take(QStringLiteral("start"), dialog);
    auto* radio = dialog->findChild<QAbstractButton*>(choice.value());
    auto* ok = dialog->findChild<QAbstractButton*>(keys.ok().value());
    // Both buttons are looked up before either is clicked, so a dialog that lacks one is left as
    // it was.
    if (!radio || !ok) {
        walk.fail(QStringLiteral("the operation dialog lacks %1 or OK").arg(choice.value()));
        co_return false;
    }
    radio->click();
    ok->click();
    co_return true;
}

QCoro::Task<bool> connectTo(Walk& walk, QString address, const Shots& shots) {
    const app::ConnectionSettingsDialogKey keys;
    QDialog* dialog = co_await walk.dialog(QStringLiteral("connectionDialog"));
    if (!dialog) co_return false;
    // The choice is made only where the dialog offers it; otherwise the address field is used as
    // it stands.
    if (auto* lan = dialog->findChild<QAbstractButton*>(QStringLiteral("connectionDialog.lan"));
        lan && lan->isVisible() && lan->isEnabled()) {
        lan->click();
    }
    QWidget* field = dialog->findChild<QWidget*>(keys.ipAddress().value());
    // The key may name the line edit itself or a widget around it.
    auto* edit = field ? (qobject_cast<QLineEdit*>(field) ? qobject_cast<QLineEdit*>(field) : field->findChild<QLineEdit*>())
                       : nullptr;
    auto* connect = dialog->findChild<QAbstractButton*>(keys.connect().value());
    if (!edit || !connect) {
        walk.fail(QStringLiteral("the connection dialog lacks its address field or Connect"));
        co_return false;
    }
    // The old address is removed and the new one typed key by key, so the field handles it as a
    // user's input, with its validator and the textEdited signal that setText would leave out.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, address);
    shots.take(QStringLiteral("connect"), dialog);
    connect->click();
    co_return true;
}

// `nth` counts from 0 among the visible buttons with this key, so position 1 needs at least two of
// them.
QCoro::Task<bool> visit(Walk& walk, const app::WidgetKey& button, QString page, const Shots& shots, QString shot,
                        int nth) {
    const QString key = button.value();
    const auto shown = [&] { return Screen::findAll(key).size() > nth; };
    if (!co_await Walk::until(shown)) {
        walk.fail(QStringLiteral("no side menu button %1 #%2").arg(key).arg(nth));
        co_return false;
    }
    Walk::click(Screen::findAll(key).at(nth));
    // Switching pages asks nothing: a message that comes up on the way (a failed read, a
    // question) ends the walk with its lines, rather than waiting for the page behind it.
    std::optional<QString> message;
    // Ends the wait in two ways: the page is visible with no dialog open, or a message has come
    // up. A modal dialog without message lines may be passing, so the wait goes on behind it.
    const auto settled = [&] {
        if (QDialog* dialog = Screen::modalDialog(); dialog && dialog->isVisible()) {
            if (!dialog->findChildren<QLabel*>(QStringLiteral("messageLine")).isEmpty()) {
                message = Screen::messageLines(dialog);
                return true;
            }
            return false;
        }
        return Screen::find(page) != nullptr && Screen::openDialogs().isEmpty();
    };
    // The failure text tells a page that came up under a dialog from one that did not come up.
    if (!co_await Walk::until(settled)) {
        walk.fail(Screen::find(page) ? QStringLiteral("a dialog stayed open over %1").arg(page)
                                     : QStringLiteral("no visible widget '%1'").arg(page));
        co_return false;
    }
    if (message) {
        walk.fail(QStringLiteral("visiting %1 showed the message '%2'").arg(page, *message));
        co_return false;
    }
    shots.take(shot);
    co_return true;
}

// Waits until the control is both visible and enabled, since a click on a disabled one would be
// lost.
QCoro::Task<bool> press(Walk& walk, QString key) {
    QWidget* control = nullptr;
    const auto ready = [&] {
        control = Screen::find(key);
        return control && control->isEnabled();
    };
    if (!co_await Walk::until(ready)) {
        walk.fail(QStringLiteral("%1 is not there or not enabled").arg(key));
        co_return false;
    }
    Walk::click(control);
    co_return true;
}

// Made to be called again and again: it returns true only when no modal dialog is visible, and
// false after a click, so that the next call sees whether another message follows. A dialog
// without message lines or usable buttons is left alone.
bool answerOpenMessage(QStringList* seen, const MessageAnswer& answer) {
    QDialog* dialog = Screen::modalDialog();
    if (!dialog || !dialog->isVisible()) return true;
    const auto lines = dialog->findChildren<QLabel*>(QStringLiteral("messageLine"));
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled()) buttons << button;
    }
    if (!lines.isEmpty() && !buttons.isEmpty()) {
        const QString text = Screen::messageLines(dialog);
        if (seen) seen->append(text);
        // Without `answer` the first button is pressed. An index out of range is brought to the
        // nearest end: 5 with two buttons presses the second.
        const int chosen = answer ? answer(text) : 0;
        buttons.at(std::clamp(chosen, 0, static_cast<int>(buttons.size()) - 1))->click();
    }
    return false;
}

// Returns false without recording a failure when there is no main window to close.
QCoro::Task<bool> quit(Walk& walk, QStringList* asked) {
    QWidget* window = Screen::mainWindow();
    if (!window) co_return false;
    window->close();
    const auto closed = [&] {
        if (QDialog* dialog = Screen::modalDialog(); dialog && dialog->isVisible()) {
            QList<QAbstractButton*> buttons;
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->isEnabled()) buttons << button;
            }
            // Only a dialog with exactly three usable buttons is answered, with the second of
            // them. Any other dialog stays open and the wait goes on.
            if (buttons.size() == 3) {
                if (asked) asked->append(Screen::messageLines(dialog));
                buttons.at(1)->click();
            }
            return false;
        }
        return Screen::mainWindow() == nullptr;
    };
    if (!co_await Walk::until(closed)) {
        walk.fail(QStringLiteral("the main window did not close"));
        co_return false;
    }
    co_return true;
}

// Records a scan log from the monitor for a few seconds into `folder`; the log file.
QCoro::Task<QString> recordLog(Walk& walk, QString folder, const Shots& shots) {
    if (!co_await press(walk, QStringLiteral("toolBar.measure.record"))) co_return QString();
    // The logging settings: the folder is chosen through the host's folder dialog.
    QWidget* destination = nullptr;
    const auto asked = [&] {
        QDialog* dialog = Screen::modalDialog();
        if (!dialog) return false;
        // Matched by the end of the object name, so the part in front of it does not matter.
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (w->objectName().endsWith(QStringLiteral(".saveDestination"))) destination = w;
        }
        return destination != nullptr;
    };
    if (!co_await Walk::until(asked)) {
        walk.fail(QStringLiteral("no logging settings"));
        co_return QString();
    }
    // A QPointer, as the dialog must outlast the folder dialog opened over it; if it goes, the
    // check below sees null instead of a stale pointer.
    QPointer<QDialog> settings = Screen::modalDialog();
    auto* choose = destination->findChild<QToolButton*>();
    if (!choose) {
        walk.fail(QStringLiteral("the logging settings have no folder button"));
        co_return QString();
    }
    choose->click();
    if (!co_await walk.answerFileDialog(folder)) co_return QString();
    QAbstractButton* ok = nullptr;
    // The settings being the active modal dialog again shows that the folder dialog is gone. OK is
    // looked up in each check.
    const auto ready = [&] {
        ok = settings ? settings->findChild<QAbstractButton*>(QStringLiteral("settingsOk")) : nullptr;
        return ok && ok->isEnabled() && Screen::modalDialog() == settings;
    };
    if (!co_await Walk::until(ready)) {
        walk.fail(QStringLiteral("the logging settings do not take the folder"));
        co_return QString();
    }
    ok->click();

    // Recording: the status bar says so and the log file grows.
    QString file;
    // Both signs are needed: a log in the folder and REC in the status bar. The first log found is
    // the one returned, so `folder` should hold no log from before.
    const auto growing = [&] {
        const QFileInfoList logs = QDir(folder).entryInfoList({QStringLiteral("*.qlx")}, QDir::Files);
        if (logs.isEmpty()) return false;
        file = logs.first().absoluteFilePath();
        return Screen::find(app::StatusLabelKey().rec().value()) != nullptr;
    };
    if (!co_await Walk::until(growing)) {
        walk.fail(QStringLiteral("no scan log is being recorded"));
        co_return QString();
    }
    co_await Walk::pause(std::chrono::seconds(3));
    shots.take(QStringLiteral("recording"));
    // The same button ends the recording.
    if (!co_await press(walk, QStringLiteral("toolBar.measure.record"))) co_return QString();
    QStringList messages;
    // REC being gone is not enough: at least one message must have been answered too, so the walk
    // does not go on before the program has asked or told about the end.
    const auto stopped = [&] { return !messages.isEmpty() && Screen::find(app::StatusLabelKey().rec().value()) == nullptr; };
    if (!co_await answerUntil(walk, stopped, &messages)) co_return QString();
    co_return file;
}

}  // namespace hostwalk
