// KO_UNDER_WINDOW_MANAGER: this walk runs on an X server of its own under a window manager, and
// its keys and clicks go through the window system, as the user's do.
//
// Write All in the real program, started by keys from the area editor, while the user works in
// another program (xmessage): the write, the sensor's reboot and reconnection and the message
// at the end open dialog after dialog by themselves, and none of them takes the keyboard from
// the other program. Then the user comes back by Alt+Tab: the keyboard is on the message, and
// Return answers it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTask>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QWindow>

#include <vector>

#include "DefaultSensor.h"
#include "HostWindow.h"
#include "Page/Keys/InitialOperationKey.h"
#include "Page/Keys/SideMenuKey.h"
#include "Page/Keys/StatusLabelKey.h"
#include "SensorEmulator.h"
#include "WindowSystemInput.h"
#include "support/walk/ProgramWalkFixture.h"

using namespace hostwalk;

namespace {

using WriteAllKeyboardWalkTest = BesideAnotherProgramWalkFixture;

QString xdo(const QStringList& arguments) { return ko_test::xdotool(arguments); }

unsigned long xFocus() { return xdo({QStringLiteral("getwindowfocus"), QStringLiteral("-f")}).toULong(); }

// A request the window manager carries out after any the program has made so far: once it is
// done, the window manager has answered those too.
void windowManagerCaughtUp(const QString& otherWindow, int step) {
    const QString place = QString::number(40 + (step % 8) * 10);
    xdo({QStringLiteral("windowmove"), QStringLiteral("--sync"), otherWindow, place, place});
}

QDialog* modalOnTop() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal);
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

bool hasKeyboard(const QWidget* window) {
    return QGuiApplication::focusWindow() == window->windowHandle() &&
           ko_test::activeXWindow() == static_cast<unsigned long>(window->winId());
}

const QString kAreaJudgment = QStringLiteral("Area judgment is performed.");

}  // namespace

TEST_F(WriteAllKeyboardWalkTest, AnotherProgramKeepsTheKeyboardThroughWriteAllUntilTheUserComesBack) {
    Walk walk(files.path());
    const app::InitialOperationKey operation;
    const app::SideMenuKey side;
    const Shots noShots;
    // Each dialog the program opened while the other program had the keyboard, with where the
    // keyboard was once the window manager had shown it.
    QStringList taken;
    int dialogsSeen = 0;
    bool answeredByKeys = false;

    const auto script = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.connectSensor())) co_return;
        if (!co_await connectTo(walk, QStringLiteral("127.0.0.1"), noShots)) co_return;
        if (!co_await walk.widget(app::StatusLabelKey().online().value())) co_return;
        if (!co_await Walk::until([&] { return !sensor.linesWithHeader("cGT").empty(); })) {
            walk.fail(QStringLiteral("the start-up sequence did not start the measurement"));
            co_return;
        }
        if (!co_await walk.noDialog()) co_return;
        if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), noShots, {})) co_return;

        other.start(QStringLiteral("xmessage"), {QStringLiteral("-name"), QStringLiteral("anotherProgram"),
                                                 QStringLiteral("another program")});
        const QString otherWindow = xdo({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--classname"), QStringLiteral("anotherProgram")})
                                        .section(QLatin1Char('\n'), 0, 0);
        if (otherWindow.isEmpty()) {
            walk.fail(QStringLiteral("the other program shows no window"));
            co_return;
        }
        QWidget* main = Screen::mainWindow();
        main->activateWindow();
        if (!co_await Walk::until([&] { return hasKeyboard(main); })) {
            walk.fail(QStringLiteral("the program's window does not get the keyboard back from the other program"));
            co_return;
        }

        // Write All by its keys; its question opens on No, so the user moves to Yes and answers with Return.
        ko_test::pressKeys({QStringLiteral("ctrl+shift+w")});
        QPointer<QDialog> question;
        if (!co_await Walk::until([&] { return (question = modalOnTop()) != nullptr && hasKeyboard(question); })) {
            walk.fail(QStringLiteral("Write All asks nothing with the keyboard on its question"));
            co_return;
        }
        ko_test::pressKeys({QStringLiteral("shift+Tab"), QStringLiteral("Return")});
        if (!co_await Walk::until([&] { return !question || !question->isVisible(); })) {
            walk.fail(QStringLiteral("Return does not answer the question"));
            co_return;
        }

        // The user switches to the other program while the write goes on.
        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), otherWindow});
        if (ko_test::activeXWindow() != otherWindow.toULong()) {
            walk.fail(QStringLiteral("the other program never got the keyboard"));
            co_return;
        }

        // Every dialog that comes up is looked at once the window manager has shown it, until the
        // message about the area judgment is there.
        std::vector<QPointer<QDialog>> seen;
        QPointer<QDialog> message;
        const auto nextStep = [&] {
            QDialog* top = modalOnTop();
            if (!top) return false;
            for (const auto& known : seen) {
                if (known == top) return false;
            }
            seen.emplace_back(top);
            return true;
        };
        while (!message) {
            if (!co_await Walk::until(nextStep)) {
                walk.fail(QStringLiteral("Write All ended without the message '%1'; open: %2")
                              .arg(kAreaJudgment, Walk::openDialogsText()));
                co_return;
            }
            ++dialogsSeen;
            QPointer<QDialog> step = seen.back();
            windowManagerCaughtUp(otherWindow, dialogsSeen);
            const QString lines = step ? Screen::messageLines(step) : QString();
            const unsigned long active = ko_test::activeXWindow();
            const unsigned long focus = xFocus();
            if (active != otherWindow.toULong() || focus != otherWindow.toULong()) {
                taken << QStringLiteral("%1 '%2': active window %3, keys to %4")
                             .arg(step ? QString::fromLatin1(step->metaObject()->className()) : QStringLiteral("<gone>"),
                                  lines)
                             .arg(active)
                             .arg(focus);
            }
            if (step && lines.contains(kAreaJudgment)) message = step;
        }
        // Still with the other program once the message has been up a while: a late activation
        // by the program would show here.
        windowManagerCaughtUp(otherWindow, dialogsSeen + 1);
        if (ko_test::activeXWindow() != otherWindow.toULong() || xFocus() != otherWindow.toULong()) {
            taken << QStringLiteral("after the message: active window %1, keys to %2")
                         .arg(ko_test::activeXWindow())
                         .arg(xFocus());
        }

        // The user comes back by Alt+Tab: the message has the keyboard, and Return answers it.
        ko_test::pressKeys({QStringLiteral("alt+Tab")});
        if (!co_await Walk::until([&] { return !message || hasKeyboard(message); })) {
            walk.fail(QStringLiteral("after Alt+Tab the keyboard is not on the message: active window %1, the "
                                     "message's %2")
                          .arg(ko_test::activeXWindow())
                          .arg(message ? message->winId() : 0));
            co_return;
        }
        ko_test::pressKeys({QStringLiteral("Return")});
        answeredByKeys = co_await Walk::until([&] { return !message || !message->isVisible(); });
        // The rest of Write All goes on with the user in the program, to its last message.
        QStringList rest;
        const auto ended = [&] { return rest.join(QLatin1Char('|')).contains(QStringLiteral("Successfully wrote")); };
        if (!co_await answerUntil(walk, ended, &rest)) co_return;
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(script), 0);
    EXPECT_GT(dialogsSeen, 1) << "Write All opened no chain of dialogs";
    EXPECT_TRUE(taken.isEmpty()) << "dialogs that took the keyboard from the other program:\n"
                                 << taken.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(answeredByKeys) << "Return did not answer the message";
}
