/*
 * Starts the process in a fixed order and stays in the event loop until it ends. The console and
 * apartment are set up before the main window is built, and two application-wide filters tied to
 * that window are installed only once it is showing. If it cannot be created, the run ends with 1
 * before the loop starts.
 */
#include "HostProgram.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

#include "EngineProject.h"
#include "HostWindow.h"
#include "ImeHandlerImpl.h"
#include "InputMethodKeyFilter.h"
#include "Keyboard/WindowKeyboard.h"
#include "platform/ComApartment.h"
#include "platform/Console.h"
#include "platform/WindowCloseRequests.h"

namespace host {

QString HostProgram::dataFolder(const QString& executableFolder) {
    return QDir(QDir(executableFolder).absolutePath()).filePath(QStringLiteral("data"));
}

std::vector<std::string> HostProgram::appArguments(const QStringList& processArguments) {
    std::vector<std::string> result;
    // Starts at 1 to skip the program path: {prog, a, b} gives {a, b}, and an empty list gives an
    // empty result.
    for (qsizetype i = 1; i < processArguments.size(); ++i) {
        result.push_back(processArguments.at(i).toStdString());
    }
    return result;
}

int HostProgram::run(const QString& executableFolder, const QStringList& processArguments,
                     const HostPlatform& platform) {
    return runWithAppArguments(executableFolder, appArguments(processArguments), platform);
}

int HostProgram::runWithAppArguments(const QString& executableFolder, std::vector<std::string> arguments,
                                     const HostPlatform& platform) {
    platform::Console::prepare();
    const bool enteredApartment = platform::ComApartment::enter();

    HostWindow window(engine::EngineProject::standard(executableFolder.toStdString(), std::move(arguments)),
                      platform);
    if (!window.createAndShow(QStringLiteral("Korvane Ostrel"), QPoint(HostWindow::originX, HostWindow::originY),
                              QSize(HostWindow::width, HostWindow::height))) {
        std::printf("korvane-ostrel: %s\n", qPrintable(window.errorString()));
        std::fflush(stdout);
        return 1;
    }
    window.setQuitWhenClosed(true);

    // The handler is looked up on each call because closing the window destroys it while this
    // filter is still installed.
    InputMethodKeyFilter keys([&window] {
        if (ImeHandlerImpl* ime = window.imeHandler()) ime->disableIME();
    });
    qApp->installEventFilter(&keys);
    // Declared after window, like keys, so both are destroyed before the window they refer to.
    platform::WindowCloseRequests closeRequests(&window);
    // An activation of a hidden window, or of the window behind a dialog, goes on to the window
    // the user sees.
    inputs::WindowKeyboard::watch();
    qApp->installNativeEventFilter(&closeRequests);
    const int code = QApplication::exec();
    // Both filters come off while window still exists, so events during its destruction no longer
    // pass through them.
    qApp->removeNativeEventFilter(&closeRequests);
    qApp->removeEventFilter(&keys);

    if (enteredApartment) platform::ComApartment::leave();
    return code;
}

}  // namespace host
