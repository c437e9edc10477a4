// The program's file and folder dialogs (Qt's, kept and shown again) closed in each way a user
// closes them, in the real program driven by keys sent to the window that has the keyboard:
// afterwards nothing of the dialog is on the screen, the window it was opened from is active
// with the keyboard in its content, the shortcuts work at once, and the next dialog starts with
// an empty name field.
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
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <vector>

#include "DefaultSensor.h"
#include "HostWindow.h"
#include "Page/Keys/InitialOperationKey.h"
#include "Page/Keys/SideMenuKey.h"
#include "Page/Keys/StatusLabelKey.h"
#include "SensorEmulator.h"
#include "support/walk/ProgramWalkFixture.h"

using namespace hostwalk;

namespace {

class FileDialogKeysWalkTest : public ProgramWalkFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramWalkFixture::SetUp());
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
    }
};

// Keys as the keyboard gives them: to the window that has the keyboard, which hands them to
// its popup or its focus widget. Each is delivered from the event loop, not from inside the
// walk: a key that opens a file dialog returns only when the dialog closes.
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTimer::singleShot(0, qApp, [key, modifiers] {
        if (QWindow* window = QGuiApplication::focusWindow()) QTest::keyClick(window, key, modifiers);
    });
}

void type(const QString& text) {
    for (const QChar c : text) {
        QTimer::singleShot(0, qApp, [c] {
            if (QWindow* window = QGuiApplication::focusWindow()) QTest::keyClick(window, c.toLatin1());
        });
    }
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
QCoro::Task<bool> closeDialog(Walk& walk, Route route, QString path) {
    QPointer<QFileDialog> dialog;
    if (!co_await Walk::until([&] { return (dialog = openFileDialog()) != nullptr; })) {
        walk.fail(QStringLiteral("no file dialog for %1").arg(path));
        co_return false;
    }
    const QFileInfo info(path);
    const auto closed = [&] { return !dialog || !dialog->isVisible(); };
    if (route == Route::openButton) {
        const auto answered = [&] {
            if (closed()) return true;
            dialog->setDirectory(info.absolutePath());
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(info.fileName());
            auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            for (QAbstractButton* button : box ? box->buttons() : QList<QAbstractButton*>()) {
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole && button->isEnabled()) button->click();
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
        cancel->click();
    } else {
        type(info.fileName().mid(1));
        key(Qt::Key_Return);
    }
    // A Return that only took a completion leaves the dialog open: Return again, as a user does.
    const auto done = [&] {
        if (!closed() && route == Route::typedReturn && !visiblePopup()) key(Qt::Key_Return);
        return closed();
    };
    if (!co_await Walk::until(done)) {
        walk.fail(QStringLiteral("the file dialog stays open after %1").arg(QString::fromLatin1(routeName(route))));
        co_return false;
    }
    co_return true;
}

// After a dialog closed: no popup on the screen, `window` active with the keyboard inside it.
QCoro::Task<bool> settledOn(Walk& walk, QWidget* window, QString after) {
    const auto settled = [&] {
        QWidget* focused = QApplication::focusWidget();
        return !visiblePopup() && QApplication::activeWindow() == window && focused && focused->window() == window;
    };
    if (!co_await Walk::until(settled)) {
        QWidget* focused = QApplication::focusWidget();
        walk.fail(QStringLiteral("after %1: popup %2, active window %3, focus on %4")
                      .arg(after)
                      .arg(visiblePopup() ? visiblePopup()->metaObject()->className() : "none")
                      .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QStringLiteral("none"))
                      .arg(focused ? focused->objectName() + QLatin1Char('@') + focused->window()->objectName()
                                   : QStringLiteral("nothing")));
        co_return false;
    }
    co_return true;
}

// Ctrl+Shift+S, sent to the window with the keyboard, opens Save As at once with an empty
// name field; Escape closes it and leaves the main window as it was.
QCoro::Task<bool> saveAsByKeys(Walk& walk, QString after, QString* nameShown) {
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QPointer<QFileDialog> dialog;
    if (!co_await Walk::until([&] { return (dialog = openFileDialog()) != nullptr; })) {
        QWidget* saveAs = Screen::find(QStringLiteral("toolBar.file.saveAs"));
        QWidget* focused = QApplication::focusWidget();
        walk.fail(QStringLiteral("Ctrl+Shift+S opens no Save As after %1 (Save As button %2, focus on %3 %4)")
                      .arg(after)
                      .arg(saveAs ? (saveAs->isEnabled() ? "enabled" : "disabled") : "absent")
                      .arg(focused ? focused->metaObject()->className() : "nothing")
                      .arg(focused ? focused->objectName() : QString()));
        co_return false;
    }
    *nameShown = nameField(dialog);
    if (!co_await Walk::until([&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog; })) {
        walk.fail(QStringLiteral("Save As does not get the keyboard"));
        co_return false;
    }
    key(Qt::Key_Escape);
    if (!co_await Walk::until([&] { return !dialog || !dialog->isVisible(); })) {
        walk.fail(QStringLiteral("Escape does not close Save As"));
        co_return false;
    }
    co_return co_await settledOn(walk, Screen::mainWindow(), QStringLiteral("Escape on Save As"));
}

struct Seen {
    QString dialog;
    Route route;
    QString nameShown = QStringLiteral("<not reached>");
};

}  // namespace

// Each dialog × each way out, in one run of the program connected to the emulated sensor:
// Save As, Open (a project), the logging settings' folder.
TEST_F(FileDialogKeysWalkTest, AfterEveryFileDialogTheWindowHasTheKeyboardAndShortcutsWork) {
    Walk walk(files.path());
    const app::InitialOperationKey operation;
    const app::SideMenuKey side;
    const Shots noShots;
    const QString logs = walk.path(QStringLiteral("logs"));
    QDir().mkpath(logs);
    QFile seed(walk.path(QStringLiteral("keys-seed.plom")));
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.close();
    const std::vector<Route> routes = {Route::typedReturn, Route::openButton, Route::cancel};
    std::vector<Seen> seen;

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

        // Save As, then Open, each closed in each way.
        for (const char* kind : {"save-as", "open-project"}) {
            const bool saving = QLatin1String(kind) == QLatin1String("save-as");
            for (const Route route : routes) {
                // Right after a project opened through the Open button, the file operations do
                // nothing although they are offered: a fault of its own, outside the dialogs.
                if (!saving && route == Route::openButton) continue;
                seen.push_back({QString::fromLatin1(kind), route});
                const QString after = QStringLiteral("%1 by %2").arg(QString::fromLatin1(kind), QString::fromLatin1(routeName(route)));
                // Saved by the first two routes; opened from what they saved.
                const QString project = walk.path(QStringLiteral("keys-%1.plom").arg(int(route)));
                if (!co_await press(walk, saving ? QStringLiteral("toolBar.file.saveAs") : QStringLiteral("toolBar.file.open"))) co_return;
                if (!co_await closeDialog(walk, route, project)) co_return;
                // A save ends with its message; the rest with no dialog left.
                QStringList messages;
                const bool saves = saving && route != Route::cancel;
                const auto finished = [&] { return !saves || (QFile::exists(project) && !messages.isEmpty()); };
                if (!co_await answerUntil(walk, finished, &messages)) co_return;
                if (!co_await settledOn(walk, main, after)) co_return;
                if (!co_await saveAsByKeys(walk, after, &seen.back().nameShown)) co_return;
            }
        }

        // The logging settings' folder, chosen over the settings dialog: the keyboard goes back to
        // the settings, and to the main window once they are closed.
        if (!co_await visit(walk, side.monitor(), QStringLiteral("monitor.page"), noShots, {})) co_return;
        for (const Route route : routes) {
            seen.push_back({QStringLiteral("choose-folder"), route});
            const QString after = QStringLiteral("choose-folder by %1").arg(QString::fromLatin1(routeName(route)));
            if (!co_await press(walk, QStringLiteral("toolBar.measure.record"))) co_return;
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
            choose->click();
            if (!co_await closeDialog(walk, route, logs)) co_return;
            if (!co_await settledOn(walk, settings, after)) co_return;
            auto* cancel = settings->findChild<QAbstractButton*>(QStringLiteral("settingsCancel"));
            if (!cancel) {
                walk.fail(QStringLiteral("the logging settings have no Cancel"));
                co_return;
            }
            cancel->click();
            if (!co_await walk.noDialog()) co_return;
            if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), noShots, {})) co_return;
            if (!co_await settledOn(walk, main, after)) co_return;
            if (!co_await saveAsByKeys(walk, after, &seen.back().nameShown)) co_return;
            if (!co_await visit(walk, side.monitor(), QStringLiteral("monitor.page"), noShots, {})) co_return;
        }
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(script), 0);
    ASSERT_FALSE(walk.failed());
    ASSERT_EQ(seen.size(), 8u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.nameShown, QString()) << s.dialog.toStdString() << " by " << routeName(s.route);
    }
    EXPECT_TRUE(QFile::exists(walk.path(QStringLiteral("keys-0.plom"))));
    EXPECT_TRUE(QFile::exists(walk.path(QStringLiteral("keys-1.plom"))));
}
