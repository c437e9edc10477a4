// KO_UNDER_WINDOW_MANAGER: this walk runs on an X server of its own under a window manager, and
// its keys and clicks go through the window system, as the user's do.
//
// The program's file and folder dialogs (Qt's, kept and shown again) closed in each way a user
// closes them, in the real program driven by keys the window system gives the window that has
// the keyboard: afterwards nothing of the dialog is on the screen, the window it was opened from
// is active with the keyboard in its content, the shortcuts work at once, and the next dialog
// starts with an empty name field.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTask>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <optional>
#include <vector>

#include "DefaultSensor.h"
#include "HostWindow.h"
#include "Page/Keys/InitialOperationKey.h"
#include "Page/Keys/LogPlayerKey.h"
#include "Page/Keys/SideMenuKey.h"
#include "Page/Keys/StatusLabelKey.h"
#include "Page/Main/RootPage.h"
#include "SensorEmulator.h"
#include "WindowSystemInput.h"
#include "support/walk/ProgramWalkFixture.h"

using namespace hostwalk;

namespace {

using FileDialogKeysWalkTest = BesideAnotherProgramWalkFixture;

// Keys and clicks as the user's: through the window system, to the window the window manager
// gave the keyboard (or the one under the pointer). The program takes them from its event loop:
// a key that opens a file dialog is handled while the walk goes on.
void key(const QString& keys) { ko_test::pressKeys({keys}); }

void type(const QString& text) { ko_test::typeText(text); }

void clickOn(const QWidget* widget, std::optional<QPoint> at = std::nullopt) {
    ko_test::clickAt(widget->mapToGlobal(at.value_or(widget->rect().center())));
}

// Clicks the control of that key once it is enabled.
QCoro::Task<bool> clickControl(Walk& walk, QString name) {
    QWidget* control = nullptr;
    const auto ready = [&] {
        control = Screen::find(name);
        return control && control->isEnabled();
    };
    if (!co_await Walk::until(ready)) {
        walk.fail(QStringLiteral("%1 is not there or not enabled").arg(name));
        co_return false;
    }
    clickOn(control);
    co_return true;
}

// A popup window on the screen (a list of completions, a drop-down list).
QWidget* visiblePopup() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() == Qt::Popup) return w;
    }
    return nullptr;
}

QFileDialog* openFileDialog() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

QString nameField(QFileDialog* dialog) {
    auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    return name ? name->text() : QStringLiteral("<no name field>");
}

enum class Route { typedReturn, openButton, cancel };

const char* routeName(Route route) {
    switch (route) {
        case Route::typedReturn: return "Return after a typed path";
        case Route::openButton: return "the Open button";
        case Route::cancel: return "Cancel";
    }
    return "";
}

// Closes the open file dialog by `route` with `path`: typed key by key with its list of
// completions on the screen and Return; chosen and the dialog's accept button pressed; or
// partly typed and Cancel pressed.
QCoro::Task<bool> closeDialog(Walk& walk, Route route, QString path, QString* nameAtShow = nullptr) {
    QPointer<QFileDialog> dialog;
    // A question before the dialog (edits the operation would discard) is answered with Yes.
    const auto shown = [&] { return (dialog = openFileDialog()) != nullptr || (answerOpenMessage(nullptr), false); };
    if (!co_await Walk::until(shown)) {
        // What was on the screen instead.
        QStringList windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) windows << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->objectName();
        }
        QWidget* modal = QApplication::activeModalWidget();
        walk.fail(QStringLiteral("no file dialog for %1 (modal: %2; windows on the screen: %3)")
                      .arg(path,
                           modal ? QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(':') + modal->objectName()
                                 : QStringLiteral("none"),
                           windows.join(QLatin1Char(' '))));
        co_return false;
    }
    if (nameAtShow) *nameAtShow = nameField(dialog);
    const QFileInfo info(path);
    const auto closed = [&] { return !dialog || !dialog->isVisible(); };
    if (route == Route::openButton) {
        const auto answered = [&] {
            if (closed()) return true;
            dialog->setDirectory(info.absolutePath());
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(info.fileName());
            auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            for (QAbstractButton* button : box ? box->buttons() : QList<QAbstractButton*>()) {
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole && button->isEnabled()) clickOn(button);
            }
            return closed();
        };
        if (!co_await Walk::until(answered)) {
            walk.fail(QStringLiteral("the file dialog does not take %1").arg(path));
            co_return false;
        }
        co_return true;
    }
    // Typed into the name field (the dialog gives it the keyboard): the folder, the name's first
    // letter, which lists the completions, then the rest.
    if (!co_await Walk::until([&] { return closed() || QApplication::focusWidget() == dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); })) {
        walk.fail(QStringLiteral("the file dialog's name field does not get the keyboard"));
        co_return false;
    }
    const QString head = info.absolutePath() + QLatin1Char('/') + info.fileName().left(1);
    type(head);
    if (!co_await Walk::until([&] { return visiblePopup() != nullptr; })) {
        walk.fail(QStringLiteral("no completions listed for %1").arg(head));
        co_return false;
    }
    if (route == Route::cancel) {
        auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* cancel = box ? box->button(QDialogButtonBox::Cancel) : nullptr;
        if (!cancel) {
            walk.fail(QStringLiteral("the file dialog has no Cancel"));
            co_return false;
        }
        // The first click on the dialog closes its list of completions, as on any desktop; a
        // second one presses Cancel when the first did not.
        clickOn(cancel);
        if (!co_await Walk::until([&] { return closed() || !visiblePopup(); })) {
            walk.fail(QStringLiteral("a click outside the list of completions leaves it open"));
            co_return false;
        }
        if (!closed()) clickOn(cancel);
    } else {
        type(info.fileName().mid(1));
        key(QStringLiteral("Return"));
    }
    // One Return takes the typed path, whatever the list of completions showed on the way.
    if (!co_await Walk::until(closed)) {
        walk.fail(QStringLiteral("the file dialog stays open after %1 (name field '%2')")
                      .arg(QString::fromLatin1(routeName(route)), nameField(dialog)));
        co_return false;
    }
    co_return true;
}

// After a dialog closed: no popup on the screen, `window` active with the keyboard inside it.
QCoro::Task<bool> settledOn(Walk& walk, QWidget* window, QString after) {
    const auto settled = [&] {
        QWidget* focused = QApplication::focusWidget();
        return !visiblePopup() && QApplication::activeWindow() == window && focused && focused->window() == window &&
               QGuiApplication::focusWindow() == window->windowHandle();
    };
    if (!co_await Walk::until(settled)) {
        QWidget* focused = QApplication::focusWidget();
        QWindow* keys = QGuiApplication::focusWindow();
        walk.fail(QStringLiteral("after %1: popup %2, active window %3, focus on %4, keys to %5")
                      .arg(after)
                      .arg(visiblePopup() ? visiblePopup()->metaObject()->className() : "none")
                      .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QStringLiteral("none"))
                      .arg(focused ? focused->objectName() + QLatin1Char('@') + focused->window()->objectName()
                                   : QStringLiteral("nothing"))
                      .arg(keys ? keys->objectName() + (keys->isVisible() ? QString() : QStringLiteral(" (hidden)"))
                                : QStringLiteral("no window")));
        co_return false;
    }
    co_return true;
}

// A shortcut of a file operation and the tool bar button it stands for.
struct FileShortcut {
    const char* keys;
    const char* name;
    const char* button;
};
const FileShortcut kSaveAs{"ctrl+shift+s", "Ctrl+Shift+S", "toolBar.file.saveAs"};

// The shortcut, sent to the window with the keyboard, opens its file dialog at once with an
// empty name field (a question before it is answered with Yes); Escape closes it and leaves
// the main window as it was.
QCoro::Task<bool> fileDialogByKeys(Walk& walk, QString after, QString* nameShown, FileShortcut shortcut = kSaveAs) {
    key(QString::fromLatin1(shortcut.keys));
    QPointer<QFileDialog> dialog;
    const auto shown = [&] { return (dialog = openFileDialog()) != nullptr || (answerOpenMessage(nullptr), false); };
    if (!co_await Walk::until(shown)) {
        QWidget* button = Screen::find(QString::fromLatin1(shortcut.button));
        QWidget* focused = QApplication::focusWidget();
        walk.fail(QStringLiteral("%1 opens no file dialog after %2 (its button %3, focus on %4 %5)")
                      .arg(QString::fromLatin1(shortcut.name), after)
                      .arg(button ? (button->isEnabled() ? "enabled" : "disabled") : "absent")
                      .arg(focused ? focused->metaObject()->className() : "nothing")
                      .arg(focused ? focused->objectName() : QString()));
        co_return false;
    }
    *nameShown = nameField(dialog);
    if (!co_await Walk::until([&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog; })) {
        walk.fail(QStringLiteral("the dialog of %1 does not get the keyboard").arg(QString::fromLatin1(shortcut.name)));
        co_return false;
    }
    key(QStringLiteral("Escape"));
    if (!co_await Walk::until([&] { return !dialog || !dialog->isVisible(); })) {
        walk.fail(QStringLiteral("Escape does not close the dialog of %1").arg(QString::fromLatin1(shortcut.name)));
        co_return false;
    }
    co_return co_await settledOn(walk, Screen::mainWindow(), QStringLiteral("Escape on the dialog of %1").arg(QString::fromLatin1(shortcut.name)));
}

// A value typed into a sensor setting, the field clicked and the keys sent to the window with
// the keyboard, then Ctrl+S: the project file holds the value and the field still shows it.
QCoro::Task<bool> typedValueIsSaved(Walk& walk, QString project, QString after) {
    const app::SideMenuKey side;
    // The sensor settings: the second of the settings buttons.
    if (!co_await visit(walk, side.parameters(), QStringLiteral("sensorParameter"), Shots(), {}, 1)) co_return false;
    QPointer<QLineEdit> field;
    const auto found = [&] {
        field = nullptr;
        for (QWidget* row : Screen::findAll(QStringLiteral("scan_skip_count"))) {
            if (row->isVisible()) field = row->findChild<QLineEdit*>(QStringLiteral("numericField"));
        }
        return field && field->isEnabled();
    };
    if (!co_await Walk::until(found)) {
        walk.fail(QStringLiteral("no scan_skip_count field"));
        co_return false;
    }
    const QString value = field->text() == QStringLiteral("4") ? QStringLiteral("1") : QStringLiteral("4");
    // Scrolled into sight first, as the user does before clicking.
    for (QWidget* w = field->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(field);
    }
    if (!co_await Walk::until([&] { return field && field->visibleRegion().contains(QPoint(4, field->height() / 2)); })) {
        walk.fail(QStringLiteral("the scan_skip_count field cannot be brought into sight"));
        co_return false;
    }
    clickOn(field, QPoint(4, field->height() / 2));
    if (!co_await Walk::until([&] { return field && field->hasFocus() && QGuiApplication::focusWindow() == field->window()->windowHandle(); })) {
        QWidget* focused = QApplication::focusWidget();
        walk.fail(QStringLiteral("after %1 a click into a field at %2,%3 gives it no keyboard (focus on %4, active X window %5, "
                                 "the window's %6)")
                      .arg(after)
                      .arg(field->mapToGlobal(QPoint(4, 0)).x())
                      .arg(field->mapToGlobal(QPoint(0, field->height() / 2)).y())
                      .arg(focused ? focused->objectName() : QStringLiteral("nothing"))
                      .arg(ko_test::activeXWindow())
                      .arg(field->window()->winId()));
        co_return false;
    }
    key(QStringLiteral("End"));
    for (qsizetype i = 0; i < field->text().size(); ++i) key(QStringLiteral("BackSpace"));
    type(value);
    if (!co_await Walk::until([&] { return field && field->text() == value; })) {
        walk.fail(QStringLiteral("after %1 the keys typed into a field do not reach it").arg(after));
        co_return false;
    }
    // Ctrl+S once the tool bar offers Save: the shortcut acts as its button.
    const auto offered = [] {
        QWidget* save = Screen::find(QStringLiteral("toolBar.file.save"));
        return save && save->isEnabled();
    };
    if (!co_await Walk::until(offered)) {
        walk.fail(QStringLiteral("after %1 the tool bar does not offer Save").arg(after));
        co_return false;
    }
    key(QStringLiteral("ctrl+s"));
    QStringList messages;
    const auto saved = [&] {
        QFile file(project);
        return !messages.isEmpty() && file.open(QIODevice::ReadOnly) &&
               QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\\r?\\n"))).contains(QStringLiteral("scan_skip_count=") + value);
    };
    if (!co_await answerUntil(walk, saved, &messages)) {
        QWidget* focused = QApplication::focusWidget();
        QWindow* keys = QGuiApplication::focusWindow();
        walk.fail(QStringLiteral("after %1 Ctrl+S does not save the typed %2 (messages: %3; focus on %4, keys to %5)")
                      .arg(after, value, messages.join('|'))
                      .arg(focused ? focused->objectName() : QStringLiteral("nothing"))
                      .arg(keys ? keys->objectName() : QStringLiteral("no window")));
        co_return false;
    }
    if (field->text() != value) {
        walk.fail(QStringLiteral("after the save the field shows %1, not the typed %2").arg(field->text(), value));
        co_return false;
    }
    co_return true;
}

QString xdo(const QStringList& arguments) { return ko_test::xdotool(arguments); }

// The program's progress dialog on the screen, if one is.
QDialog* visibleProgress() {
    for (QDialog* dialog : Screen::openDialogs()) {
        if (QString::fromLatin1(dialog->metaObject()->className()).contains(QStringLiteral("Progress"))) return dialog;
    }
    return nullptr;
}

// Read All, and while its progress is up the user switches to another program (xmessage, already
// open) and types there: when the progress closes by itself the other program keeps the
// keyboard. Each area's reply comes a little late, so the progress stays up for the switch.
// Afterwards the user closes the other program and comes back to the program's window.
QCoro::Task<bool> readAllWhileAnotherProgramHasTheKeyboard(Walk& walk, emulator::SensorEmulator& sensor,
                                                           QProcess& other) {
    other.start(QStringLiteral("xmessage"), {QStringLiteral("-name"), QStringLiteral("anotherProgram"),
                                             QStringLiteral("another program")});
    const QString id = xdo({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--classname"), QStringLiteral("anotherProgram")})
                           .section(QLatin1Char('\n'), 0, 0);
    if (id.isEmpty()) {
        walk.fail(QStringLiteral("the other program shows no window"));
        co_return false;
    }
    QWidget* main = Screen::mainWindow();
    main->activateWindow();
    if (!co_await Walk::until([&] { return QGuiApplication::focusWindow() == main->windowHandle(); })) {
        walk.fail(QStringLiteral("the program's window does not get the keyboard back from the other program"));
        co_return false;
    }
    // Within the time the program waits for a reply.
    emulator::Fault late;
    late.delay = std::chrono::milliseconds(90);
    sensor.setFault("cAR", late);
    // Read All reads stage by stage, each behind a progress of its own, and ends with the
    // measurement started again: the last line the sensor got is then that start, after every
    // read, and nothing is on the screen.
    const std::size_t linesBefore = sensor.receivedLines().size();
    const auto readAllEnded = [&] {
        const auto& lines = sensor.receivedLines();
        auto* root = dynamic_cast<app::RootPage*>(Screen::find(QStringLiteral("rootPage")));
        return root && !root->sharedState().rootPageNotifier().isReadingFromSensor() && lines.size() > linesBefore &&
               lines.back().header == "cGT" && Screen::openDialogs().isEmpty();
    };
    if (!co_await clickControl(walk, QStringLiteral("toolBar.sensor.readAll"))) co_return false;
    // A question before the read is answered with its first button.
    QPointer<QDialog> progress;
    if (!co_await Walk::until([&] { return answerOpenMessage(nullptr), (progress = visibleProgress()) != nullptr; })) {
        walk.fail(QStringLiteral("Read All shows no progress"));
        co_return false;
    }
    // The progress has the keyboard, as a window the program shows does; then the user switches.
    if (!co_await Walk::until([&] {
            return progress && QGuiApplication::focusWindow() == progress->windowHandle() &&
                   ko_test::activeXWindow() == static_cast<unsigned long>(progress->winId());
        })) {
        walk.fail(QStringLiteral("the progress of Read All never gets the keyboard"));
        co_return false;
    }
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    const bool stillReading = progress && progress->isVisible();
    sensor.clearFault("cAR");
    if (ko_test::activeXWindow() != id.toULong()) {
        walk.fail(QStringLiteral("the other program never got the keyboard"));
        co_return false;
    }
    if (!stillReading) {
        walk.fail(QStringLiteral("the progress closed before the other program got the keyboard"));
        co_return false;
    }
    QStringList messages;
    if (!co_await answerUntil(walk, [&] { return !progress || !progress->isVisible(); }, &messages)) co_return false;
    // A request the window manager carries out after any the program made as the progress
    // closed: once it is done, the window manager has answered those too.
    xdo({QStringLiteral("windowmove"), QStringLiteral("--sync"), id, QStringLiteral("40"), QStringLiteral("40")});
    const unsigned long active = ko_test::activeXWindow();
    if (active != id.toULong() || QGuiApplication::focusWindow() != nullptr) {
        walk.fail(QStringLiteral("after Read All closed its progress the active window is %1, not the other program's %2 "
                                 "(the program's focus window %3; messages %4)")
                      .arg(active)
                      .arg(id)
                      .arg(QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName()
                                                          : QStringLiteral("none"))
                      .arg(messages.join(QLatin1Char('|'))));
        co_return false;
    }
    if (!co_await answerUntil(walk, readAllEnded, &messages)) co_return false;
    // No later stage's progress took the keyboard either.
    xdo({QStringLiteral("windowmove"), QStringLiteral("--sync"), id, QStringLiteral("60"), QStringLiteral("60")});
    if (ko_test::activeXWindow() != id.toULong()) {
        walk.fail(QStringLiteral("after Read All ended the active window is %1, not the other program's %2")
                      .arg(ko_test::activeXWindow())
                      .arg(id));
        co_return false;
    }
    // The user closes the other program: the window manager gives the keyboard back to the
    // program's window.
    other.kill();
    other.waitForFinished(60000);
    co_return true;
}

struct Seen {
    QString dialog;
    Route route;
    QString nameShown = QStringLiteral("<not reached>");
};

}  // namespace

// Each dialog × each way out, in one run of the program: Save As, Open (a project) and the
// logging settings' folder connected to the emulated sensor, the log player's Open after a
// disconnection.
TEST_F(FileDialogKeysWalkTest, AfterEveryFileDialogTheWindowHasTheKeyboardAndShortcutsWork) {
    Walk walk(files.path());
    const app::InitialOperationKey operation;
    const app::SideMenuKey side;
    const Shots noShots;
    const QString logs = walk.path(QStringLiteral("logs"));
    QDir().mkpath(logs);
    // A file whose name starts as the saved projects' do: typing their first letter lists it
    // among the completions before any of them exists.
    QFile seed(walk.path(QStringLiteral("keys-seed.plom")));
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.close();
    const std::vector<Route> routes = {Route::typedReturn, Route::openButton, Route::cancel};
    std::vector<Seen> seen;
    bool typedValueSaved = false;

    const auto script = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.connectSensor())) co_return;
        if (!co_await connectTo(walk, QStringLiteral("127.0.0.1"), noShots)) co_return;
        if (!co_await walk.widget(app::StatusLabelKey().online().value())) co_return;
        // The start-up sequence ends with the measurement running.
        const auto scanning = [&] { return !sensor.linesWithHeader("cGT").empty(); };
        if (!co_await Walk::until(scanning)) {
            walk.fail(QStringLiteral("the start-up sequence did not start the measurement"));
            co_return;
        }
        if (!co_await walk.noDialog()) co_return;
        QWidget* main = Screen::mainWindow();
        if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), noShots, {})) co_return;
        if (!co_await readAllWhileAnotherProgramHasTheKeyboard(walk, sensor, other)) co_return;
        if (!co_await settledOn(walk, main, QStringLiteral("the return from another program"))) co_return;

        // Save As, then Open, each closed in each way.
        for (const char* kind : {"save-as", "open-project"}) {
            const bool saving = QLatin1String(kind) == QLatin1String("save-as");
            for (const Route route : routes) {
                seen.push_back({QString::fromLatin1(kind), route});
                const QString after = QStringLiteral("%1 by %2").arg(QString::fromLatin1(kind), QString::fromLatin1(routeName(route)));
                // Saved by the first two routes; opened from what they saved.
                const QString project = walk.path(QStringLiteral("keys-%1.plom").arg(int(route)));
                if (!co_await clickControl(walk, saving ? QStringLiteral("toolBar.file.saveAs") : QStringLiteral("toolBar.file.open"))) co_return;
                if (!co_await closeDialog(walk, route, project)) co_return;
                // A save ends with its message; the rest with no dialog left.
                QStringList messages;
                const bool saves = saving && route != Route::cancel;
                const auto finished = [&] { return !saves || (QFile::exists(project) && !messages.isEmpty()); };
                if (!co_await answerUntil(walk, finished, &messages)) co_return;
                if (!co_await settledOn(walk, main, after)) co_return;
                if (!co_await fileDialogByKeys(walk, after, &seen.back().nameShown)) co_return;
                if (!saving && route == Route::typedReturn) {
                    if (!co_await typedValueIsSaved(walk, project, after)) co_return;
                    typedValueSaved = true;
                    if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), noShots, {})) co_return;
                }
            }
        }

        // The logging settings' folder, chosen over the settings dialog: the keyboard goes back to
        // the settings, and to the main window once they are closed.
        if (!co_await visit(walk, side.monitor(), QStringLiteral("monitor.page"), noShots, {})) co_return;
        for (const Route route : routes) {
            seen.push_back({QStringLiteral("choose-folder"), route});
            const QString after = QStringLiteral("choose-folder by %1").arg(QString::fromLatin1(routeName(route)));
            if (!co_await clickControl(walk, QStringLiteral("toolBar.measure.record"))) co_return;
            QPointer<QDialog> settings;
            QToolButton* choose = nullptr;
            const auto asked = [&] {
                settings = Screen::modalDialog();
                choose = nullptr;
                for (QWidget* w : settings ? settings->findChildren<QWidget*>() : QList<QWidget*>()) {
                    if (w->objectName().endsWith(QStringLiteral(".saveDestination"))) choose = w->findChild<QToolButton*>();
                }
                return choose != nullptr;
            };
            if (!co_await Walk::until(asked)) {
                walk.fail(QStringLiteral("no logging settings"));
                co_return;
            }
            clickOn(choose);
            if (!co_await closeDialog(walk, route, logs)) co_return;
            if (!co_await settledOn(walk, settings, after)) co_return;
            auto* cancel = settings->findChild<QAbstractButton*>(QStringLiteral("settingsCancel"));
            if (!cancel) {
                walk.fail(QStringLiteral("the logging settings have no Cancel"));
                co_return;
            }
            clickOn(cancel);
            if (!co_await walk.noDialog()) co_return;
            if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), noShots, {})) co_return;
            if (!co_await settledOn(walk, main, after)) co_return;
            if (!co_await fileDialogByKeys(walk, after, &seen.back().nameShown)) co_return;
            if (!co_await visit(walk, side.monitor(), QStringLiteral("monitor.page"), noShots, {})) co_return;
        }

        // A scan log, recorded and opened in the log player once the sensor is disconnected.
        const QString recorded = co_await recordLog(walk, logs, noShots);
        if (recorded.isEmpty()) co_return;
        if (!co_await clickControl(walk, QStringLiteral("toolBar.sensor.disconnect"))) co_return;
        const auto offline = [] { return Screen::find(app::StatusLabelKey().offline().value()) != nullptr; };
        if (!co_await answerUntil(walk, offline)) co_return;
        if (!co_await settledOn(walk, main, QStringLiteral("the disconnection"))) co_return;
        for (const Route route : routes) {
            seen.push_back({QStringLiteral("open-log"), route});
            const QString after = QStringLiteral("open-log by %1").arg(QString::fromLatin1(routeName(route)));
            // Each load its own file, told apart by the name the player shows.
            const QString log = walk.path(QStringLiteral("keys-%1.qlx").arg(int(route)));
            if (route != Route::cancel && !QFile::copy(recorded, log)) {
                walk.fail(QStringLiteral("the recorded log cannot be copied"));
                co_return;
            }
            if (!co_await clickControl(walk, app::LogPlayerKey::browse())) co_return;
            if (!co_await closeDialog(walk, route, log, &seen.back().nameShown)) co_return;
            const auto loaded = [&] {
                auto* name = Screen::find<QLabel>(app::LogPlayerKey::fileName());
                return route == Route::cancel || (name && name->text() == QFileInfo(log).fileName());
            };
            if (!co_await answerUntil(walk, loaded)) co_return;
            // The file operations are not offered while the log player holds a log: the keyboard
            // is checked by where it goes, and the next dialog by its name field.
            if (!co_await settledOn(walk, main, after)) co_return;
        }
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(script), 0);
    ASSERT_FALSE(walk.failed());
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_TRUE(typedValueSaved);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.nameShown, QString()) << s.dialog.toStdString() << " by " << routeName(s.route);
    }
    EXPECT_TRUE(QFile::exists(walk.path(QStringLiteral("keys-0.plom"))));
    EXPECT_TRUE(QFile::exists(walk.path(QStringLiteral("keys-1.plom"))));
}
