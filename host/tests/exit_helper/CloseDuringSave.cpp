// A small host process for the close-during-save test: the whole program (the real `app`
// from the program's data folder) on a disk that holds the project file's write until the
// window is asked to close. A new project is created, saved under a path the save dialog
// hands over, and the window is asked to close once, as the window manager's close button
// asks it: while the file is being written ("writing") or while the saved message is up
// ("message"). The process must end by itself with the file whole. It runs on an X server
// (the close request is the window manager's message).
// Usage: host_close_during_save FOLDER writing|message
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <xcb/xcb.h>

#include "FileAccessorImpl.h"
#include "HostApplication.h"
#include "HostProgram.h"
#include "HostWindow.h"
#include "support/FakeDialogProvider.h"

namespace {

std::atomic<bool> gCloseAsked{false};
std::atomic<bool> gWriteStarted{false};
std::mutex gHandedMutex;
std::string gHanded;

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

host::HostWindow* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<host::HostWindow*>(w); window && window->isVisible()) return window;
    }
    return nullptr;
}

QDialog* shownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

QString linesOf(const QDialog* dialog) {
    QStringList lines;
    for (const QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("messageLine"))) lines << label->text();
    return lines.join(QLatin1Char('|'));
}

QAbstractButton* buttonNamed(const QWidget* parent, const QString& suffix) {
    for (QAbstractButton* button : parent->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && button->objectName().endsWith(suffix)) return button;
    }
    return nullptr;
}

QAbstractButton* buttonWithText(const QWidget* parent, const QString& text) {
    for (QAbstractButton* button : parent->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && button->text() == text) return button;
    }
    return nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// What a window manager sends when the close button of the window's frame is clicked.
bool sendCloseRequest(QWindow* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = atomNamed(connection, "WM_PROTOCOLS");
    event.data.data32[0] = atomNamed(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    return true;
}

// The window's own close, which follows the close request once the program has taken it
// (and asked its question, if one was due): the held write is let go only then, so the
// window goes while the file is still being written.
class WindowClosing : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && !event->spontaneous() && qobject_cast<host::HostWindow*>(watched)) {
            gCloseAsked = true;
        }
        return false;
    }
};

enum class Step { start, model, save, close, closed };

}  // namespace

int main(int argc, char** argv) {
    host::HostApplication application(argc, argv);
    if (argc < 3) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const bool duringWrite = mode == QStringLiteral("writing");

    auto dialogs = std::make_shared<FakeDialogProvider>();
    dialogs->answer = (folder + QStringLiteral("/project.plom")).toStdString();
    host::HostPlatform platform;
    platform.dialogs = dialogs;
    // The disk: while the window is not yet asked to close, the project's write waits.
    platform.writer = [duringWrite](const std::string& path, const std::string& contents) {
        if (!QString::fromStdString(path).endsWith(QStringLiteral(".plom"))) {
            return host::FileAccessorImpl::writeFile(path, contents);
        }
        {
            const std::lock_guard<std::mutex> lock(gHandedMutex);
            gHanded = contents;
        }
        gWriteStarted = true;
        for (int i = 0; duringWrite && i < 60000 && !gCloseAsked; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (duringWrite) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return host::FileAccessorImpl::writeFile(path, contents);
    };

    WindowClosing closing;
    application.installEventFilter(&closing);
    Step step = Step::start;
    QString lastSeen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QDialog* dialog = shownDialog();
        if (dialog && step >= Step::close) {
            const QString seen = dialog->objectName() + QStringLiteral(": ") + linesOf(dialog);
            if (seen != lastSeen) say(QStringLiteral("open after the close: ") + seen);
            lastSeen = seen;
        }
        switch (step) {
            case Step::start:
                if (dialog && dialog->objectName() == QStringLiteral("operationSelectDialog")) {
                    QAbstractButton* fresh = buttonNamed(dialog, QStringLiteral("CreateNewProject"));
                    QAbstractButton* ok = buttonNamed(dialog, QStringLiteral("OK"));
                    if (!fresh || !ok) return;
                    fresh->click();
                    ok->click();
                    step = Step::model;
                }
                return;
            case Step::model:
                if (dialog && dialog->objectName() != QStringLiteral("operationSelectDialog")) {
                    if (QAbstractButton* ok = buttonWithText(dialog, QStringLiteral("OK"))) {
                        ok->click();
                        step = Step::save;
                    }
                }
                return;
            case Step::save:
                if (dialog) return;
                for (QWidget* w : QApplication::allWidgets()) {
                    auto* button = qobject_cast<QAbstractButton*>(w);
                    if (button && button->objectName() == QStringLiteral("toolBar.file.saveAs") && button->isVisible() &&
                        button->isEnabled()) {
                        say(QStringLiteral("saving"));
                        button->click();
                        step = Step::close;
                        return;
                    }
                }
                return;
            case Step::close: {
                const bool due = duringWrite ? gWriteStarted.load()
                                             : dialog && linesOf(dialog) == QStringLiteral("Project is saved successfully.");
                host::HostWindow* window = mainWindow();
                if (!due || !window || !window->windowHandle()) return;
                say(QStringLiteral("closing"));
                step = Step::closed;
                if (!sendCloseRequest(window->windowHandle())) {
                    say(QStringLiteral("no X11 connection"));
                    gCloseAsked = true;
                    QCoreApplication::exit(3);
                }
                return;
            }
            case Step::closed:
                return;
        }
    });
    QTimer::singleShot(0, &poll, [&poll] { poll.start(); });

    const int code = host::HostProgram::runWithAppArguments(QStringLiteral(KO_PROGRAM_DIR), {}, platform);
    poll.stop();
    // What the disk was handed, for the test to hold the file against.
    {
        const std::lock_guard<std::mutex> lock(gHandedMutex);
        QFile handed(folder + QStringLiteral("/handed.plom"));
        if (handed.open(QIODevice::WriteOnly)) handed.write(gHanded.data(), static_cast<qint64>(gHanded.size()));
    }
    say(QStringLiteral("ended"));
    return code;
}
