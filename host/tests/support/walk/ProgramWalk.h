#pragma once

#include <QCoroTask>
#include <QCoroTimer>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class QAbstractButton;
class QWidget;

namespace app {
class WidgetKey;
}

namespace host {
class HostWindow;
}

// Steps of a walk through the running program (host window, data/app.so, the emulator on the
// sensor port): each waits for what the user would see, acts through the widgets found by
// their keys, and ends the walk with a test failure when what it waits for does not come.
namespace hostwalk {

using namespace std::chrono_literals;

// The port the program always connects to; only a walk listens on it.
constexpr quint16 kSensorPort = 10940;
// How long any one thing a walk waits for may take: a whole-sensor write of a single-layer
// sensor, under the sanitizers on a machine busy with twice its cores' worth of other work,
// has taken over a minute. Every wait ends as soon as what it waits for comes.
constexpr auto kPatience = 150s;

// Finds widgets of the running program by their keys.
class Screen {
public:
    // The program's main window, when it is open.
    static host::HostWindow* mainWindow();
    // The first visible widget with that object name in any open window.
    static QWidget* find(const QString& name);
    // Every visible widget with that object name, in window and child order.
    static QList<QWidget*> findAll(const QString& name);

    template <class T>
    static T* find(const QString& name) {
        return qobject_cast<T*>(find(name));
    }

    // The open modal dialog on top, if any.
    static QDialog* modalDialog();
    // Every open dialog that is not the main window.
    static QList<QDialog*> openDialogs();
    // The message lines of an open message dialog, joined by '|'.
    static QString messageLines(const QDialog* dialog);
    static QAbstractButton* buttonWithText(const QWidget* parent, const QString& text);
};

// Saves pictures of the main window when KO_WALK_SHOTS names a folder, each named
// `prefix` followed by the name it is taken with.
class Shots {
public:
    explicit Shots(QString prefix = {});

    // The main window, with `dialog` drawn over it where it stands when given.
    void take(const QString& name, QWidget* dialog = nullptr) const;

private:
    QString _folder;
    QString _prefix;
};

// One walk: its files' folder, and whether a step has failed (the program is then closed).
class Walk {
public:
    explicit Walk(const QString& folder) : _folder(folder) {}

    bool failed() const { return _failed; }
    QString path(const QString& name) const;

    // Polls `done` on the event loop until it holds or the patience runs out.
    template <class Condition>
    static QCoro::Task<bool> until(Condition done, std::chrono::milliseconds limit = kPatience) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) co_return false;
            co_await QCoro::sleepFor(20ms);
        }
        co_return true;
    }

    // Lets the event loop run for a while (for things that must not happen).
    static QCoro::Task<> pause(std::chrono::milliseconds time);

    // Records a failure and ends the program so the test can report it.
    void fail(const QString& what);
    // Closes every dialog and the main window.
    static void abandon();
    static QString openDialogsText();

    // Waits for a visible widget with that key.
    template <class T = QWidget>
    QCoro::Task<T*> widget(QString name) {
        T* found = nullptr;
        const auto present = [&] { return (found = Screen::find<T>(name)) != nullptr; };
        if (!co_await until(present)) fail(QStringLiteral("no visible widget '%1'").arg(name));
        co_return found;
    }

    // Waits for the modal dialog with that key on top.
    QCoro::Task<QDialog*> dialog(QString name);
    // Waits for a message dialog on top and answers it with the button of that text.
    QCoro::Task<QString> answerMessage(QString button);
    // Answers the open file dialog with a path (the Qt widget dialog of the host).
    QCoro::Task<bool> answerFileDialog(QString file);
    // Waits until no dialog is open.
    QCoro::Task<bool> noDialog();

    static void click(QWidget* widget);

private:
    QString _folder;
    bool _failed = false;
};

// The operation dialog shown after the first frame, answered with one choice.
QCoro::Task<bool> chooseOperation(Walk& walk, const app::WidgetKey& choice, const Shots* shots = nullptr);

// "Connect": the connection dialog answered with LAN and the address typed in.
QCoro::Task<bool> connectTo(Walk& walk, QString address, const Shots& shots);

// Switches the view mode with the side menu button of that key (the nth of the
// buttons that share it) and waits for the page of that name with no dialog over it; a
// message shown on the way fails the walk, naming its lines.
QCoro::Task<bool> visit(Walk& walk, const app::WidgetKey& button, QString page, const Shots& shots, QString shot,
                        int nth = 0);

// Presses the control of that key once it is enabled.
QCoro::Task<bool> press(Walk& walk, QString key);

// The button a message is answered with, counted among its visible and enabled buttons,
// chosen by the message's lines (joined by '|').
using MessageAnswer = std::function<int(const QString& lines)>;

// Answers the message on top, if one is open, with the button `answer` chooses for it (its
// first button, OK or Yes, when no `answer` is given), its lines going to `seen`; true when
// no modal dialog was open.
bool answerOpenMessage(QStringList* seen, const MessageAnswer& answer = {});

// Answers every message that comes up (with its first button, OK or Yes, or the one `answer`
// chooses) until `done` holds and no dialog is left; the lines of the answered messages go
// to `seen`.
template <class Condition>
QCoro::Task<bool> answerUntil(Walk& walk, Condition done, QStringList* seen = nullptr, MessageAnswer answer = {}) {
    const auto settled = [&] { return answerOpenMessage(seen, answer) && done() && Screen::openDialogs().isEmpty(); };
    if (!co_await Walk::until(settled)) {
        walk.fail(QStringLiteral("the operation did not end as expected"));
        co_return false;
    }
    co_return true;
}

// Records a scan log from the monitor for a few seconds into `folder`, chosen through the
// logging settings' folder dialog; the log file, empty when the walk failed.
QCoro::Task<QString> recordLog(Walk& walk, QString folder, const Shots& shots);

// Quits through the main window's close request. When the program asks whether to save
// changes first, the answer is its second button: close without saving; the question's
// lines go to `asked`.
QCoro::Task<bool> quit(Walk& walk, QStringList* asked = nullptr);

}  // namespace hostwalk
